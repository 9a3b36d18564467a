/*
 * Drives the main menu from the layout and the loaded save. Load stores part paths, OnInit turns
 * them into pointers and wires the clicks, and OnOpen sets the locks and the card from the save,
 * which OnUpdate then keeps current. UnlockFunction changes a button, queues a tip, sets the
 * save's flag and saves. Tips pass through one queue that a single routine, ShowSlowly, empties;
 * m_isShowTips tells whether that routine is running, and it goes on across frames and while the
 * form is covered.
 */
#include "ui/MainUILogic.h"
#include "platform/ui/json_fields.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_tweens.h"
#include "player/ArchiveComponent.h"
#include "player/MonoComponent.h"
#include "shell/GameEntry.h"
#include "shell/RobotUIParams.h"
#include "shell/UIExtension.h"
#include "shell/UISoundId.h"
#include "ui/AffectionText.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {


// Null for a null button, so the helpers built on it can be called for a button the layout does
// not have.
GameObject* LockedImageObject(Button* button) {
    return button ? button->gameObject().Find("LockedImage") : nullptr;
}

Image* LockedImage(Button* button) {
    GameObject* lock = LockedImageObject(button);
    return lock ? lock->GetComponent<Image>() : nullptr;
}

Image* OwnImage(Button* button) { return button ? button->gameObject().GetComponent<Image>() : nullptr; }

} // namespace

// Only paths are stored here, since the parts are looked up later in OnInit. The card's paths sit
// in a nested object, and without that object their defaults stay.
void MainUILogic::Load(const nlohmann::json& fields) {
    if (auto top = fields.find("m_TopLoveInfo"); top != fields.end() && top->is_object()) {
        fields::ReadString(*top, "m_RoleHead", m_paths.roleHead, "MainUILogic");
        fields::ReadString(*top, "m_RoleName", m_paths.roleName, "MainUILogic");
        fields::ReadString(*top, "m_RoleLaveValue", m_paths.roleLaveValue, "MainUILogic");
        fields::ReadString(*top, "m_TotalLovePoint", m_paths.totalLovePoint, "MainUILogic");
        fields::ReadString(*top, "m_ChangeBtn", m_paths.changeBtn, "MainUILogic");
    }
    fields::ReadString(fields, "m_MainPlotBtn", m_paths.mainPlot, "MainUILogic");
    fields::ReadString(fields, "m_DiaryBtn", m_paths.diary, "MainUILogic");
    fields::ReadString(fields, "m_MiniGameBtn", m_paths.miniGame, "MainUILogic");
    fields::ReadString(fields, "m_SettingBtn", m_paths.setting, "MainUILogic");
    fields::ReadString(fields, "m_MyStatusBtn", m_paths.myStatus, "MainUILogic");
    fields::ReadString(fields, "m_RolesBtn", m_paths.roles, "MainUILogic");
    fields::ReadString(fields, "m_leftDownBtn", m_paths.leftDown, "MainUILogic");
    fields::ReadString(fields, "m_TipsImage", m_paths.tipsImage, "MainUILogic");
}

void MainUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_TopLoveInfo.m_RoleHead = FindPart<Image>(root, m_paths.roleHead);
    m_TopLoveInfo.m_RoleName = FindPart<Label>(root, m_paths.roleName);
    m_TopLoveInfo.m_RoleLaveValue = FindPart<Label>(root, m_paths.roleLaveValue);
    m_TopLoveInfo.m_TotalLovePoint = FindPart<Label>(root, m_paths.totalLovePoint);
    m_TopLoveInfo.m_ChangeBtn = FindPart<Button>(root, m_paths.changeBtn);
    m_MainPlotBtn = FindPart<Button>(root, m_paths.mainPlot);
    m_DiaryBtn = FindPart<Button>(root, m_paths.diary);
    m_MiniGameBtn = FindPart<Button>(root, m_paths.miniGame);
    m_SettingBtn = FindPart<Button>(root, m_paths.setting);
    m_MyStatusBtn = FindPart<Button>(root, m_paths.myStatus);
    m_RolesBtn = FindPart<Button>(root, m_paths.roles);
    m_leftDownBtn = FindPart<Button>(root, m_paths.leftDown);
    m_TipsImage = FindPartObject(root, m_paths.tipsImage);
    FindTipsParts();
    // The colours are taken here, before any unlock can tween them, because setBtnLocked needs the
    // layout's own tint to go back to. A button without an image of its own gets no entry.
    for (Button* b : {m_DiaryBtn, m_MiniGameBtn, m_MyStatusBtn})
        if (Image* own = OwnImage(b)) m_lockableColors.emplace_back(b, own->color);

    m_tipsQueue.clear();
    // The form id is captured by value because the listener runs long after this call has
    // returned. A button that was not found is skipped, so a layout may leave some out.
    auto bind = [this](Button* b, int formId) {
        if (b) b->onClick.AddListener([this, formId] { OpenForm(formId); });
    };
    bind(m_MainPlotBtn, static_cast<int>(UIFormId::StoryChoiceUI));
    bind(m_DiaryBtn, static_cast<int>(UIFormId::DiaryUI));
    bind(m_MiniGameBtn, static_cast<int>(UIFormId::MiniGameUI));
    bind(m_SettingBtn, static_cast<int>(UIFormId::SettingUI));
    bind(m_MyStatusBtn, static_cast<int>(UIFormId::MyStatusUI));
    bind(m_RolesBtn, static_cast<int>(UIFormId::RolesUI));
    if (m_leftDownBtn)
        m_leftDownBtn->onClick.AddListener([this] {
            UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::RobotUI, RobotUIParams(RobotHint));
            PlayUISound(UISoundId::Open);
        });
    // Changing the heroine is not offered here: the click only opens a dialog with
    // ChangeLockedMessage, whatever the save holds.
    if (m_TopLoveInfo.m_ChangeBtn)
        m_TopLoveInfo.m_ChangeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Open);
            DialogParams params;
            params.Mode = 1;
            params.Title = "提示";
            params.Message = ChangeLockedMessage;
            UIExtension::OpenDialog(GameEntry::UI(), std::move(params));
        });
}

// The search includes inactive children, as the banner may be hidden at this moment. A missing
// image or label is logged, and ShowSlowly then works with whichever of the two exists.
void MainUILogic::FindTipsParts() {
    if (!m_TipsImage) return;
    m_tipsBg = m_TipsImage->GetComponentInChildren<Image>(true);
    m_tipsText = m_TipsImage->GetComponentInChildren<Label>(true);
    if (!m_tipsBg || !m_tipsText) Log::Error("MainUI: the tip banner '{0}' needs an image and a label.", m_TipsImage->Name());
}

void MainUILogic::OpenForm(int uiFormId) {
    UIExtension::OpenUIForm(GameEntry::UI(), uiFormId);
    PlayUISound(UISoundId::Open);
}

void MainUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // A reused form may still have the banner showing from its last use. ShowSlowly turns it on
    // again when a tip is really played.
    if (m_TipsImage) m_TipsImage->SetActive(false);

    ArchiveComponent* archive = GameEntry::Archive();
    PlayerInfo* player = archive && archive->HasPlayer() ? archive->m_player_model.get() : nullptr;
    if (!player) Log::Warning("MainUI opened with no save slot loaded.");
    // Without a save the default flags decide the locks, so every lockable button still gets a
    // definite state.
    const GuideData guide = player ? player->GuideData : GuideData{};
    // A pooled form comes back with the locks of the save it last showed: a function
    // this save has unlocked must not stay locked.
    const std::pair<Button*, bool> locks[] = {
        {m_DiaryBtn, guide.DiaryUnlock}, {m_MiniGameBtn, guide.MiniGameUnlock}, {m_MyStatusBtn, guide.StatusUnlock}};
    for (const auto& [button, unlocked] : locks) {
        if (!unlocked)
            setBtnLocked(button);
        else
            ShowUnlockedNow(button);
    }

    // The locks are already set at this point, so they hold even when the procedure is missing.
    // The early return only leaves the card's texts unfilled.
    ProcedureMainScene* const* procedure = userData.As<ProcedureMainScene*>();
    m_ProcedureMain = procedure ? *procedure : nullptr;
    if (!m_ProcedureMain) {
        Log::Warning("ProcedureMainScene is invalid when open MainUI.");
        return;
    }
    if (!player) return;

    const RoleData* role = archive->GetRoleDataById(player->MainRoleId);
    if (!role) Log::Warning("MainUI: the save has no heroine with id {0}.", player->MainRoleId);
    // A heroine id the save does not know gives an empty name and zero affection, which also wipes
    // the texts of the heroine shown before.
    if (m_TopLoveInfo.m_RoleName) m_TopLoveInfo.m_RoleName->SetText(role ? role->Name.value_or("") : "");
    if (m_TopLoveInfo.m_RoleLaveValue) m_TopLoveInfo.m_RoleLaveValue->SetText(role ? LoveLineText(*role) : "好感度：0");
    if (m_TopLoveInfo.m_TotalLovePoint) m_TopLoveInfo.m_TotalLovePoint->SetText(std::to_string(player->TotalLovePoint));
}

void MainUILogic::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // The tip queue is left alone here: a running ShowSlowly keeps its tips and waits until the
    // menu is on top again. With the pointer cleared, OnUpdate no longer refreshes the affection
    // line.
    m_ProcedureMain = nullptr;
}

// Each text is compared first and set only when it differs. With 12 points on the label and 12 in
// the save nothing is set; at 15 the label is set once and then matches again.
void MainUILogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    ArchiveComponent* archive = GameEntry::Archive();
    if (!archive || !archive->HasPlayer() || !m_TopLoveInfo.m_TotalLovePoint) return;
    const std::string text = std::to_string(archive->m_player_model->TotalLovePoint);
    if (m_TopLoveInfo.m_TotalLovePoint->Text() != text) m_TopLoveInfo.m_TotalLovePoint->SetText(text);
    // Affection moves now (a tip announces a new level): the card follows it too.
    if (m_ProcedureMain && m_TopLoveInfo.m_RoleLaveValue)
        if (const RoleData* role = archive->GetRoleDataById(archive->m_player_model->MainRoleId)) {
            const std::string love = LoveLineText(*role);
            if (m_TopLoveInfo.m_RoleLaveValue->Text() != love) m_TopLoveInfo.m_RoleLaveValue->SetText(love);
        }
}

void MainUILogic::setBtnLocked(Button* button) {
    if (!button) return;
    // Done before the images are checked, so a button whose pictures are missing still cannot be
    // clicked.
    button->SetInteractable(false);
    Image* own = OwnImage(button);
    Image* lock = LockedImage(button);
    if (!own || !lock) {
        Log::Error("btn no image");
        return;
    }
    GameObject& lockObj = lock->gameObject();
    // A pooled form locks again for a later save: an unlock fade still running must not
    // hide the lock, one that ended left the picture transparent, and the unlock's white
    // flash would hide the locked tint.
    engine().tweens.KillAll(lockObj.GetLifetime());
    lock->SetAlpha(1);
    lockObj.SetActive(true);
    // Only buttons recorded in OnInit have a colour to return to. The tint tween is stopped before
    // the colour is set, or it would overwrite the restored colour on its next step.
    for (const auto& [b, color] : m_lockableColors)
        if (b == button && !(own->color == color)) {
            engine().tweens.KillAll(button->gameObject().GetLifetime());
            own->SetColor(color);
        }
}

// The animated unlock, used while the menu is in play. The button can be clicked at once, while
// the lock takes 3 seconds to fade and the tint 2 seconds to change.
void MainUILogic::setBtnUnlocked(Button* button) {
    if (!button) return;
    button->SetInteractable(true);
    Image* own = OwnImage(button);
    Image* lock = LockedImage(button);
    if (!own || !lock) {
        Log::Error("btn no image");
        return;
    }
    engine().tweens.KillAll(lock->gameObject().GetLifetime());
    // The lock's object is switched off only when the fade ends. The callback holds a Handle
    // because the image may be destroyed within those 3 seconds, and a raw pointer would then
    // dangle.
    FadeAlpha(*lock, 0, 3, Ease::OutQuad, [lock = Handle<Image>(lock)] {
        if (lock) lock->gameObject().SetActive(false);
    });
    TweenColor(*own, Color{255, 255, 255, 255}, 2);
}

void MainUILogic::ShowUnlockedNow(Button* button) {
    if (!button) return;
    button->SetInteractable(true);
    if (Image* lock = LockedImage(button)) {
        // A fade left from an earlier unlock is stopped halfway, which can leave the picture
        // partly transparent; setBtnLocked sets its alpha back to 1 when it is needed again.
        engine().tweens.KillAll(lock->gameObject().GetLifetime());
        lock->gameObject().SetActive(false);
    }
}

const char* MainUILogic::UnlockTip(const std::string& name) {
    if (name == "Status") return "状态功能已解锁，在这里可以查看自己的修炼情况和角色关系。";
    if (name == "Diary") return "日记功能已解锁，经历过的事情都会记录在这里。";
    if (name == "MiniGame") return "历练功能已解锁，可以在这里提升魔力经验，从而提升等级。";
    return nullptr;
}

void MainUILogic::UnlockFunction(const std::string& name) {
    // Ties a function's name to its button, tip and save flag. The flag is a pointer to member, so
    // one assignment below serves all three. Each name here must also be known to UnlockTip: it
    // returns null for others, and a std::string cannot be made from null.
    struct Entry {
        const char* name;
        Button* button;
        const char* tip;
        bool GuideData::*flag;
    };
    const Entry entries[] = {
        {"Status", m_MyStatusBtn, UnlockTip("Status"), &GuideData::StatusUnlock},
        {"Diary", m_DiaryBtn, UnlockTip("Diary"), &GuideData::DiaryUnlock},
        {"MiniGame", m_MiniGameBtn, UnlockTip("MiniGame"), &GuideData::MiniGameUnlock},
    };
    ArchiveComponent* archive = GameEntry::Archive();
    const Entry* found = nullptr;
    for (const Entry& e : entries)
        if (name == e.name) found = &e;
    if (!found) {
        Log::Error("解锁功能名不存在 {0}", name);
    } else {
        setBtnUnlocked(found->button);
        ShowTips(found->tip);
        // The flag must be set before SavePlayerInfo below, or the save would be written with the
        // function still locked. Without a loaded save the button unlocks on screen only.
        if (archive && archive->HasPlayer())
            archive->m_player_model->GuideData.*(found->flag) = true;
        else
            Log::Warning("UnlockFunction: no save slot is loaded to keep '{0}' unlocked.", name);
    }
    // Reached for an unknown name too, so the player is saved even when nothing was unlocked.
    if (archive) archive->SavePlayerInfo();
}

void MainUILogic::ShowTips(const std::string& tipsStr) {
    if (m_TipsImage && TipsCanShow()) m_TipsImage->SetActive(true);
    // Queued before the routine starts, because ShowSlowly ends as soon as it finds the queue
    // empty. If it is already running, the new tip just waits its turn: two routines would fight
    // over the one banner.
    m_tipsQueue.push_back(tipsStr);
    if (m_isShowTips) return;
    m_isShowTips = true;
    Routine routine = ShowSlowly(this);
    if (MonoComponent* mono = GameEntry::MonoUtil()) {
        m_tipsRoutine = mono->StartCoroutineHelper(std::move(routine));
    } else {
        // Without the game's components (tools) the routine lives with the form instead.
        Log::Warning("MainUI: no MonoComponent, the tips run on the form.");
        m_tipsRoutine = engine().routines.Start(gameObject().Life(), std::move(routine));
    }
}

bool MainUILogic::TipsCanShow() const { return UIExtension::IsOnTop(GameEntry::UI(), Form()); }

Routine MainUILogic::ShowSlowly(Handle<MainUILogic> self) {
    // The routine belongs to MonoComponent and outlives a closing of the form; it must
    // stop, not follow `self`, once the form's object is gone.
    EngineServices& engine = self->engine();
    for (;;) {
        if (!self) co_return;
        // The only place that clears m_isShowTips while the form lives. Until then, also during a
        // wait behind a cover, TipsPending stays true and ShowTips starts no second routine.
        if (self->m_tipsQueue.empty()) {
            self->m_isShowTips = false;
            if (self->m_TipsImage) self->m_TipsImage->SetActive(false);
            co_return;
        }
        // A tip played behind a dialogue or a panel is a tip nobody read: it waits until
        // the menu is what the player sees, and one cut off by a cover starts again.
        if (!self->TipsCanShow()) {
            if (self->m_TipsImage) self->m_TipsImage->SetActive(false);
            co_await NextFrame{};
            continue;
        }
        // Moved out before the pop, since the text is needed over many frames while ShowTips may
        // add to the queue, and may have to be put back.
        const std::string tip = std::move(self->m_tipsQueue.front());
        self->m_tipsQueue.pop_front();
        if (self->m_TipsImage) self->m_TipsImage->SetActive(true);
        if (self->m_tipsText) self->m_tipsText->SetText(tip);
        Image* bg = self->m_tipsBg;
        if (bg) bg->SetColor(Color{1, 1, 1, 0});
        bool cut = false;
        float t = 0;
        // Fades in over one second, using t as the alpha. At 0.25 s a frame it goes 0.25, 0.5,
        // 0.75, 1; with longer frames t can end above 1, and the fade-out starts from that value.
        while (t < 1 && !cut) {
            t += engine.time.DeltaTime();
            if (bg) bg->SetAlpha(t);
            co_await NextFrame{};
            // The form may have been destroyed during the wait, and bg with it, so self is tested
            // after each wait before anything of the form is touched.
            if (!self) co_return;
            cut = !self->TipsCanShow();
        }
        // Time is added after the wait, so only frames spent at full alpha count: at 0.25 s a
        // frame the hold of 0.5 s lasts two frames.
        for (float held = 0; held < kTipHoldSeconds && !cut;) {
            co_await NextFrame{};
            if (!self) co_return;
            held += engine.time.DeltaTime();
            cut = !self->TipsCanShow();
        }
        while (t > 0 && !cut) {
            t -= engine.time.DeltaTime();
            if (bg) bg->SetAlpha(t);
            co_await NextFrame{};
            if (!self) co_return;
            cut = !self->TipsCanShow();
        }
        // The fade-out can stop a little above zero after a cut or below it at its end, so the
        // alpha is set to exactly 0.
        if (bg) bg->SetAlpha(0);
        // A cut tip goes back to the front, ahead of later ones, so the order holds. The next pass
        // sees the menu covered, hides the banner and waits, then plays the tip from its
        // beginning.
        if (cut) self->m_tipsQueue.push_front(tip);
    }
}

} // namespace hs
