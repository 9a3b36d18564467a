/*
 * Fills the rows of the status screen from the current save and answers presses and hovering on
 * them. Both slot types look up their parts once, on Awake or on the first fill, whichever comes
 * first, and then show a copy of a save record. MagicSlot judges from its shown copy whether the
 * element is unlocked, but reads the love points from the live save at the press and again at the
 * confirmation. The RelationSlots of a screen share one tip object, found by tag, which a slot
 * fills and moves on pointer enter and hides on exit.
 */
#include "ui/MyStatusSlots.h"
#include "platform/ui/json_fields.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "player/ArchiveComponent.h"
#include "shell/GameEntry.h"
#include "shell/RobotUIParams.h"
#include "shell/SoundExtension.h"
#include "shell/UIExtension.h"
#include "shell/UISoundId.h"
#include "ui/MyStatusUILogic.h"
#include "ui/AffectionText.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace hs {
namespace {

// Only the object FindDeep returns is tested, so a child of the right name without a T gives null,
// the same as no child at all.
template <typename T>
T* FindChild(GameObject& obj, const char* name) {
    GameObject* child = obj.FindDeep(name);
    return child ? child->GetComponent<T>() : nullptr;
}


// Depth-first: tests the object itself before its children and returns the first match, or null
// when the whole subtree lacks the tag.
GameObject* FindTagged(GameObject& obj, std::string_view tag) {
    if (obj.Tag() == tag) return &obj;
    for (const auto& c : obj.Children())
        if (GameObject* f = FindTagged(*c, tag)) return f;
    return nullptr;
}

// Places `rt` so its pivot lies at `target` (UI space), kept inside the canvas.
void PlacePivotAt(RectTransform& rt, Vec2 target) {
    const UiFrame frame = rt.Frame();
    // A zero scale counts as 1, because the last two lines divide by it.
    const Vec2 scale{frame.scale.x != 0 ? frame.scale.x : 1, frame.scale.y != 0 ? frame.scale.y : 1};
    const Rect local = frame.local;
    // Edges are measured from the pivot: a tip 400 wide with a centred pivot at scale 1 has left
    // -200 and right 200.
    const float left = local.x * scale.x, right = (local.x + local.w) * scale.x;
    const float bottom = local.y * scale.y, top = (local.y + local.h) * scale.y;
    // With those edges x may run from 200 to 880, so a target of 1000 becomes 880. The std::max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow; a
    // rect wider than the canvas is then held at its left edge.
    target.x = std::clamp(target.x, -left, std::max(-left, 1080.0f - right));
    target.y = std::clamp(target.y, -bottom, std::max(-bottom, 1920.0f - top));
    rt.anchoredPosition.x += (target.x - frame.origin.x) / scale.x;
    rt.anchoredPosition.y += (target.y - frame.origin.y) / scale.y;
}

} // namespace

// ---- MagicSlot ---------------------------------------------------------------

void MagicSlot::Awake() { FindParts(); }

void MagicSlot::FindParts() {
    // The screen may show a slot before the slot's own object has been active.
    if (m_partsFound) return;
    // Set before the lookup, so missing parts are reported once and not searched for again. The
    // guard also keeps the listener below from being added twice, which would open two dialogs per
    // press.
    m_partsFound = true;
    GameObject& obj = gameObject();
    m_levelText = FindChild<Label>(obj, "LevelText");
    m_expText = FindChild<Label>(obj, "CurExpText");
    m_expBarTop = FindChild<Image>(obj, "top");
    m_addBtn = FindChild<Button>(obj, "AddBtn");
    if (!m_levelText || !m_expText || !m_expBarTop || !m_addBtn) Log::Error("MagicSlot has null");
    if (m_addBtn) m_addBtn->onClick.AddListener([this] { OnAddBtnClick(); });
}

// The labels and a later press both work on the copy taken here, so a change in the save shows
// only after another call.
void MagicSlot::SetFightElement(FightElementType fightType, MyStatusUILogic* statusUILogic) {
    FindParts();
    m_StatusUILogic = statusUILogic;
    m_type = fightType;

    ArchiveComponent* archive = GameEntry::Archive();
    const FightElement* element = nullptr;
    if (archive && archive->HasPlayer()) element = archive->m_player_model->FightData.Element(fightType);
    if (!element) Log::Warning("MagicSlot: the save has no element '{0}'.", ToString(fightType));
    // A missing entry shows as a locked element of level 0.
    m_fightElement = element ? *element : FightElement{};

    if (m_levelText) m_levelText->SetText("Lv." + std::to_string(m_fightElement.Level));
    // The bar stays empty for a locked element and for a MaxValue of 0, which also avoids dividing
    // by zero. Otherwise 250 of 1000 gives 0.25, and 1200 of 1000 is held at 1.
    float fill = 0;
    if (m_fightElement.Unlocked != 0) {
        if (m_expText) m_expText->SetText(fmt::format("{0} / {1}", m_fightElement.CurValue, m_fightElement.MaxValue));
        // Experience may stand above the mark until the next level-up check.
        if (m_fightElement.MaxValue > 0)
            fill = std::clamp(static_cast<float>(m_fightElement.CurValue) / static_cast<float>(m_fightElement.MaxValue),
                              0.0f, 1.0f);
    } else if (m_expText) {
        m_expText->SetText(LockedText);
    }
    if (m_expBarTop) m_expBarTop->fillAmount = fill;
}

void MagicSlot::OnAddBtnClick() {
    SoundExtension::PlayUISound(GameEntry::Sound(), UISoundId::Click);
    UIFormManager* ui = GameEntry::UI();
    if (m_fightElement.Unlocked == 0) {
        UIExtension::OpenUIForm(ui, UIFormId::RobotUI, RobotUIParams(LockedTips));
        return;
    }
    ArchiveComponent* archive = GameEntry::Archive();
    if (!archive || !archive->HasPlayer() || archive->m_player_model->TotalLovePoint <= 0) {
        UIExtension::OpenUIForm(ui, UIFormId::RobotUI, RobotUIParams(NoLovePointTips));
        return;
    }
    DialogParams params;
    params.Mode = 2;
    params.Title = "提示";
    params.Message = ExchangeMessage;
    // The dialog may outlive this slot and its screen, so the callback holds a Handle to the
    // screen and does not capture `this`.
    params.OnClickConfirm = [screen = m_StatusUILogic](const std::string&) {
        ArchiveComponent* a = GameEntry::Archive();
        // Two dialogs opened by quick presses must not trade a point that is gone.
        if (!a || !a->HasPlayer() || a->m_player_model->TotalLovePoint <= 0) {
            Log::Warning("MagicSlot: no love point left to exchange.");
            return;
        }
        // The exchange goes ahead even if the screen is already gone; only the closing depends on
        // the handle.
        a->Love2Exp();
        if (MyStatusUILogic* s = screen.get()) s->Close();
    };
    UIExtension::OpenDialog(ui, std::move(params));
}

// ---- RelationSlot ------------------------------------------------------------

void RelationSlot::Load(const nlohmann::json& fields) {
    // Only stores the paths. FindParts resolves them once, so fields loaded after that first
    // lookup have no effect.
    fields::ReadString(fields, "m_loveValueText", m_loveValuePath, "RelationSlot");
    fields::ReadString(fields, "m_loveTitleText", m_loveTitlePath, "RelationSlot");
    fields::ReadString(fields, "m_nameText", m_namePath, "RelationSlot");
    fields::ReadString(fields, "m_lockedMask", m_lockedMaskPath, "RelationSlot");
}

void RelationSlot::Awake() { FindParts(); }

void RelationSlot::FindParts() {
    // Slots stay hidden until they are first shown, so the screen fills them before
    // their own objects have been active.
    if (m_partsFound) return;
    m_partsFound = true;
    GameObject& obj = gameObject();
    m_loveValueText = FindPart<Label>(obj, m_loveValuePath);
    m_loveTitleText = FindPart<Label>(obj, m_loveTitlePath);
    m_nameText = FindPart<Label>(obj, m_namePath);
    m_lockedMask = FindPartObject(obj, m_lockedMaskPath);
    FindTips();
}

void RelationSlot::FindTips() {
    // The tip of this slot's own screen first; any tagged object of the world after.
    GameObject* root = &gameObject();
    while (root->Parent() && !root->GetComponent<MyStatusUILogic>()) root = root->Parent();
    // If no ancestor carries a MyStatusUILogic, root is the topmost object and its whole tree is
    // searched.
    m_tips = FindTagged(*root, TipsTag);
    if (!m_tips) m_tips = gameObject().world().FindWithTag(TipsTag);
    if (!m_tips) Log::Warning("RelationSlot: no object tagged '{0}'.", TipsTag);
}

// The parts are looked up first so that the tip is known when it is to be hidden. Later enablings
// leave the tip to the pointer events.
void RelationSlot::OnEnable() {
    FindParts();
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    if (m_tips) m_tips->SetActive(false);
}

// Without an archive or a record for `id`, m_roleData stays empty; that shows the mask and makes
// OnPointerEnter ignore the slot.
void RelationSlot::SetRelationSlot(int id) {
    FindParts();
    ArchiveComponent* archive = GameEntry::Archive();
    const RoleData* role = archive ? archive->GetRoleDataById(id) : nullptr;
    m_roleData = role ? std::optional<RoleData>(*role) : std::nullopt;
    if (m_roleData) {
        if (m_lockedMask) m_lockedMask->SetActive(false);
        if (m_loveValueText) m_loveValueText->SetText(LoveProgressText(*m_roleData));
        if (m_loveTitleText) m_loveTitleText->SetText(m_roleData->LoveTitle.value_or(""));
        if (m_nameText) m_nameText->SetText(m_roleData->Name.value_or(""));
    } else if (m_lockedMask) {
        m_lockedMask->SetActive(true);
    }
    // Done in both cases, so a heroine not met yet still has a visible, masked slot.
    gameObject().SetActive(true);
}

// A missing object or label gives an empty string, so the tip's text can still be built.
std::string RelationSlot::ChildText(const char* path) const {
    GameObject* child = gameObject().Find(path);
    Label* label = child ? child->GetComponent<Label>() : nullptr;
    return label ? label->Text() : std::string();
}

void RelationSlot::OnPointerEnter(const PointerEventData&) {
    if (!m_roleData || !m_tips) return;
    SoundExtension::PlayUISound(GameEntry::Sound(), UISoundId::Hover);
    if (GameObject* text = m_tips->Find("Text"))
        if (Label* label = text->GetComponent<Label>())
            label->SetText(fmt::format("当前好感度：{0}  当前关系：{1}", ChildText("Love/LoveValue"), ChildText("LoveTitle")));
    auto* slotRect = gameObject().GetComponent<RectTransform>();
    auto* tipRect = m_tips->GetComponent<RectTransform>();
    if (slotRect && tipRect) {
        // The tip is moved before it is shown, so it does not appear at another slot first. A slot
        // pivot at (900, 400) asks for (1000, 500), which PlacePivotAt pulls back if the tip would
        // leave the canvas.
        const Vec2 at = slotRect->PivotUi();
        PlacePivotAt(*tipRect, {at.x + 100, at.y + 100});
    }
    m_tips->SetActive(true);
}

void RelationSlot::OnPointerExit(const PointerEventData&) {
    if (m_tips) m_tips->SetActive(false);
}

} // namespace hs
