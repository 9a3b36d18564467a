/*
 * Plays one story segment as a chain of dialogue lines. OnOpen reads the going position from the
 * save, looks up the segment's first line and hands it to nextSegment, which GoOn and
 * choiceBtnClick also use for later steps. OnUpdate reveals the text over time, then waits for a
 * press, a key or the auto timer; a line with choices waits for its buttons instead. Each step
 * runs the effects of the line being left before it shows the next and asks for its pictures,
 * which arrive later and are dropped if their generation counter has moved on. Once m_ended is
 * set, stepping stops until the next OnOpen.
 */
#include "story/StoryUILogic.h"

#include "data/DRGirl.h"
#include "data/DRStoryDialog.h"
#include "data/StoryTables.h"
#include "platform/services/data_table_store.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/style.h"
#include "platform/render/text_layout.h"
#include "platform/app/input.h"
#include "shell/UIExtension.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tweens.h"
#include "player/ArchiveComponent.h"
#include "shell/AssetUtility.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hs {

// Counts lead bytes and skips continuation bytes, so the text must be valid UTF-8 for the result
// to mean anything. "a好" is 1 + 1 = 2 units; adding an emoji whose lead byte is 0xF0 makes it 4.
// An empty string gives 0.
int Utf16Length(std::string_view s) {
    int units = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
    }
    return units;
}

// Converts a budget of 16-bit units into whole code points. With "a好" followed by a four-byte
// emoji and units = 3, the first two use 2 units, the emoji would bring it to 4, and the result is
// 2. With 4 units it is 3. Zero units give 0.
int CodePointsInUnits(std::string_view s, int units) {
    int points = 0, used = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;
        const int w = c >= 0xF0 ? 2 : 1;
        if (used + w > units) break;
        used += w;
        ++points;
    }
    return points;
}

// Gathers names from whichever tables are loaded; a missing table only shortens the list. Does
// nothing until renderer, engine services and table store all exist.
void KeepStoryNamesTogether() {
    Renderer* renderer = GameEntry::Render();
    EngineServices* engine = EngineServices::Current();
    if (!renderer || !engine || !engine->dataTables) return;
    std::vector<std::string> names{kAcademyName};
    if (const auto* girls = engine->dataTables->GetDataTable<DRGirl>())
        for (const DRGirl* g : girls->GetAllDataRows()) names.push_back(g->RoleName());
    // Speaker names longer than 8 code points are left out, so long captions can still be broken
    // across lines.
    if (const auto* lines = engine->dataTables->GetDataTable<DRStoryDialog>())
        for (const DRStoryDialog* d : lines->GetAllDataRows())
            if (CountCodePoints(d->RoleName()) <= 8) names.push_back(d->RoleName());
    // unique only removes neighbouring duplicates, so the sort has to come first; the same speaker
    // recurs on many lines.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    renderer->Fonts().SetKeepTogether(names);
}

namespace {

constexpr float kRoleFadeSeconds = 0.5f;
constexpr int kPictureLoadPriority = 0;


} // namespace

// Constructor and destructor are defined here because the header only forward-declares the JSON
// type, and the unique_ptr members need it complete to destroy it.
StoryUILogic::StoryUILogic() = default;
StoryUILogic::~StoryUILogic() = default;

// Keeps its own copies of the two templates, as they are instantiated long after this call. A key
// that is absent or not an object leaves the pointer null, which OnInit reports. It therefore has
// to run before OnInit.
void StoryUILogic::Load(const nlohmann::json& fields) {
    if (auto it = fields.find("choiceButton"); it != fields.end() && it->is_object()) m_choiceTemplate = std::make_unique<nlohmann::json>(*it);
    if (auto it = fields.find("historyEntry"); it != fields.end() && it->is_object()) m_historyTemplate = std::make_unique<nlohmann::json>(*it);
}

// Looks up the layout parts once and wires the fixed buttons. Parts may be null, and the rest of
// the class tests them before use, so a layout without history or auto mode still plays.
void StoryUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    KeepStoryNamesTogether();
    GameObject& root = gameObject();
    bgImage = FindPart<Image>(root, "Bg");
    m_roles[0].image = FindPart<Image>(root, "LeftRole");
    m_roles[1].image = FindPart<Image>(root, "MidRole");
    m_roles[2].image = FindPart<Image>(root, "RightRole");
    speakerTab = FindPartObject(root, "DialogBox/Speaker");
    speakerText = FindPart<Label>(root, "DialogBox/Speaker/Text");
    contentText = FindPart<Label>(root, "DialogBox/Content");
    nextText = FindPartObject(root, "DialogBox/Next");
    choiceBtnListParent = FindPartObject(root, "Choices");
    if (!m_choiceTemplate) Log::Error("StoryUI has no choiceButton template");
    // The pool is an inactive child of the form: buttons parented to it disappear without having
    // their own active flag changed.
    m_choicePool = GameEntry::Objects().CreateObject("ChoicePool", &root);
    m_choicePool->SetActive(false);

    m_historyPanel = FindPartObject(root, "History");
    m_historyContent = FindPartObject(root, "History/Panel/List/Content");
    m_historyClose = FindPart<Button>(root, "History/Panel/Close");
    m_historyBtn = FindPart<Button>(root, "DialogBox/HistoryBtn");
    m_autoBtn = FindPart<Button>(root, "DialogBox/AutoBtn");
    m_autoLabel = FindPart<Label>(root, "DialogBox/AutoBtn/Text");
    if (m_historyBtn)
        m_historyBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Open);
            OpenHistory();
        });
    if (m_historyClose)
        m_historyClose->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            CloseHistory();
        });
    if (m_autoBtn)
        m_autoBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Click);
            SetAutoMode(!m_auto);
        });
    if (m_historyPanel && !m_historyTemplate) Log::Error("StoryUI has no historyEntry template");
}

// Resets what the previous dialogue left behind, then starts at the segment's first line. If the
// save, the segment or its first line is missing, nextSegment ends the dialogue at once, so the
// end event still fires and the form closes.
void StoryUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    m_ended = false;
    m_segment_effect.reset();
    BeginDialogueMusic();
    hideChioceBtn();  // a form closed mid-choice by a scene switch still holds its buttons
    m_history.clear();
    CloseHistory();
    m_autoWait = 0;
    ShowAutoState();  // auto mode stays as the reader left it, across dialogues

    StoryBase going;
    if (ArchiveComponent* archive = GameEntry::Archive(); archive && archive->HasPlayer()) going = archive->GetGoingStory();
    else Log::Error("StoryUI opened with no save loaded");
    m_volume = going.Volume;
    m_chapter = going.Chapter;
    m_segment = going.Segment;

    const DRStorySegment* segment = GetStorySegment(GameEntry::DataTable(), m_segment);
    if (!segment) Log::Error("StoryUI: segment {0} is not in the StorySegment table", m_segment);
    m_cur_dialog_id = segment ? segment->DialogStartId() : 0;
    m_cur_story_dialog = GetStoryDialog(GameEntry::DataTable(), m_cur_dialog_id);
    // Not left yet, only about to start: its effects run when the player leaves it.
    m_lineLeft = true;

    if (nextText) nextText->SetActive(false);
    // Portraits start invisible. The running tween is killed first, or it would go on changing the
    // alpha that is set to 0 here.
    for (RoleSlot& slot : m_roles) {
        if (!slot.image) continue;
        GameEntry::Tweens().Kill(slot.fade);
        slot.fade = 0;
        ++slot.generation;
        slot.image->SetAlpha(0);
    }
    // With no segment the id is 0, which takes the ending path.
    nextSegment(m_cur_dialog_id);
}

void StoryUILogic::OnClose(bool isShutdown, const UserData& userData) {
    for (RoleSlot& slot : m_roles) {
        GameEntry::Tweens().Kill(slot.fade);
        slot.fade = 0;
        ++slot.generation;  // pictures still on their way are not wanted any more
    }
    ++m_bgGeneration;
    UGuiForm::OnClose(isShutdown, userData);
}

// The single way from one line to the next. The order matters: the old line's effects run while
// m_cur_story_dialog still points at it, and only then is the new line put in its place. An id of
// 0 or less, or one absent from the table, ends the dialogue. After the end a call does nothing.
void StoryUILogic::nextSegment(int nextId) {
    if (m_ended) return;
    PlayUISound(UISoundId::DialogNext);
    // The last line's effects run too: leaving it is leaving the line.
    LeaveCurrentLine();
    if (nextId <= 0) {
        EndDialogue();
        return;
    }

    const DRStoryDialog* line = GetStoryDialog(GameEntry::DataTable(), nextId);
    if (!line) {
        // A broken chain ends the dialogue instead of leaving the player on a dead form.
        Log::Error("StoryUI: dialog {0} is not in the StoryDialog table", nextId);
        EndDialogue();
        return;
    }
    m_cur_dialog_id = nextId;
    m_cur_story_dialog = line;
    m_lineLeft = false;
    // The indent belongs to the counted text, so its two full-width spaces take 2 units of reveal
    // time. History and the auto delay use the raw content without it.
    m_content = kIndent + line->Content();
    m_contentUnits = Utf16Length(m_content);
    if (contentText) {
        contentText->SetText(m_content);
        // Hides the whole text until OnUpdate has advanced the reveal; otherwise the full line
        // would flash up first.
        contentText->maxVisibleCharacters = 0;
    }
    if (nextText) nextText->SetActive(false);
    m_spee_time = 0;
    if (speakerText) speakerText->SetText(line->RoleName());
    if (speakerTab) speakerTab->SetActive(!line->RoleName().empty());
    m_autoWait = 0;
    AddToHistory(*line);

    // Choice buttons appear together with the line and do not wait for the reveal to finish.
    // m_next_dialog_id is left untouched here, since the target comes from the button pressed.
    if (!line->NextDic().empty()) {
        hideChioceBtn();  // only ever the current line's choices
        showChioceBtn();
        m_need_choice = true;
    } else {
        m_need_choice = false;
        m_next_dialog_id = line->NextId();
    }
    changeBg();
}

// m_lineLeft makes this safe to call twice for one line: GoOn calls it before reading a branch and
// nextSegment calls it again. The flag is set before the effects run, so a nested call returns at
// once. m_segment_effect keeps the latest effect object alive; a line that yields none leaves the
// earlier one in place.
void StoryUILogic::LeaveCurrentLine() {
    if (m_lineLeft || !m_cur_story_dialog) return;
    m_lineLeft = true;
    if (m_cur_story_dialog->OnEnd().empty()) return;
    if (auto effect = RunStoryEffects(*m_cur_story_dialog)) m_segment_effect = std::move(effect);
}

// Chooses the target of a line without buttons. Branch rules are evaluated against the save, so
// without a loaded player the line falls back to NextId.
void StoryUILogic::GoOn() {
    if (m_ended) return;
    int next = m_next_dialog_id;
    if (m_cur_story_dialog && m_cur_story_dialog->IsBranch()) {
        // The line's own effects count: they run before its conditions are read.
        LeaveCurrentLine();
        ArchiveComponent* archive = GameEntry::Archive();
        if (archive && archive->HasPlayer()) {
            const int picked = archive->m_player_model->PickBranch(m_cur_story_dialog->Branches());
            if (picked >= 0) next = m_cur_story_dialog->Branches()[static_cast<std::size_t>(picked)].Target;
            // PickBranch returns a zero-based index, or a negative value when no rule holds. The
            // save gets index + 1: the second rule is recorded as 2, and with a result of -1 the
            // record is 0.
            archive->RecordChoice(m_cur_dialog_id, picked + 1);
        }
    }
    nextSegment(next);
}

void StoryUILogic::EndDialogue() {
    // Set before the event goes out, so a listener that calls back into nextSegment or GoOn finds
    // the dialogue already over and cannot end it twice.
    m_ended = true;
    EndDialogueMusic();  // music the dialogue asked for ends with it
    GameEntry::Event().Fire<StoryDialogEndEvent>(this, m_volume, m_chapter, m_segment);
    Close(true);
}

// Handles one state per frame, in order: ended, history open, revealing, waiting for a choice,
// waiting for a page turn. Each earlier state returns before the later ones, so a press during the
// reveal is ignored and the auto timer stands still while history is open.
void StoryUILogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_ended) return;
    if (HistoryOpen()) {
        // The reader is looking back: the line waits where it was.
        if (m_scrollHistoryToEnd)
            if (auto* list = m_historyPanel->Find("Panel/List"); list)
                if (auto* scroll = list->GetComponent<ScrollRect>()) {
                    // The entries were only just created and resized, so the layout has to run
                    // before MaxOffset reflects their height. The flag is cleared only once the
                    // scroll has been done; after that the reader can scroll freely.
                    if (UiSystem* ui = GameEntry::Base().Get<UiSystem>()) ui->LayoutPass();
                    scroll->SetScrollOffset({0, scroll->MaxOffset().y});
                    m_scrollHistoryToEnd = false;
                }
        return;
    }
    // The comparison includes equality, so the reveal ends only when the time passes the length.
    // At 30 units a second a line of 60 units takes just over two seconds. The frame that passes
    // the end still returns below, and the Next mark appears one frame later.
    if (m_spee_time <= static_cast<float>(m_contentUnits)) {
        engine().KeepAwake();  // the line is still being revealed
        if (nextText) nextText->SetActive(false);
        m_spee_time += elapseSeconds * m_speak_speed;
        ShowRevealed();
        m_DialogTypewriteTime += elapseSeconds;
        // The timer is not reset between lines, so the rhythm of the typing sound carries over. At
        // most one sound plays per frame, however long the frame was.
        if (m_DialogTypewriteTime > m_DialogTypewriteInternal) {
            PlayUISound(UISoundId::Dialog1);
            m_DialogTypewriteTime = 0;
        }
        return;
    }
    if (m_need_choice) return;
    if (nextText) nextText->SetActive(true);
    if (PageTurnAsked()) {
        GoOn();
        return;
    }
    // Time counts only while this form is on top, so a dialog opened over it pauses the countdown
    // without resetting it. A line of 20 characters waits 1.0 + 20 * 0.06 = 2.2 seconds.
    if (m_auto && UIExtension::IsOnTop(GameEntry::UI(), Form())) {
        m_autoWait += elapseSeconds;
        if (m_autoWait >= AutoDelay(CountCodePoints(m_cur_story_dialog ? m_cur_story_dialog->Content() : std::string())))
            GoOn();
    }
}

// Keys count only while the form is on top. A pointer press is judged by what it hits, so it can
// count even when another form is on top but does not cover that spot.
bool StoryUILogic::PageTurnAsked() const {
    UiSystem* input = GameEntry::Base().Get<UiSystem>();
    if (!input) return false;
    const bool onTop = UIExtension::IsOnTop(GameEntry::UI(), Form());
    if (onTop)
        for (int key : input->KeysDown())
            if (key == Keys::Space || key == Keys::Return || key == Keys::KeypadEnter) return true;
    if (!input->PointerWentDown()) return false;
    // A press on a panel lying over the dialogue (a robot tip, a dialog) is that panel's,
    // and one on the dialogue's own buttons (history, auto) is theirs.
    GameObject* hit = input->Raycast(input->PointerPosition());
    // The press hit no UI object at all, so there is no owner to ask and being on top decides.
    if (!hit) return onTop;
    // Climbs from the hit object to the root. Meeting a Button first means the press is the
    // button's; reaching this form first means a page turn; running out of parents means the
    // object belongs to another panel. The form test comes first, so a Button on the form's own
    // root would not block the turn.
    for (const GameObject* o = hit; o; o = o->Parent()) {
        if (o == &gameObject()) return true;
        if (o->GetComponent<Button>()) return false;
    }
    return false;
}

// Clearing the wait gives the reader a full delay after switching on, even if the line has been
// standing revealed for a while.
void StoryUILogic::SetAutoMode(bool on) {
    m_auto = on;
    m_autoWait = 0;
    ShowAutoState();
}

void StoryUILogic::ShowAutoState() {
    if (!m_autoLabel) return;
    m_autoLabel->SetText(m_auto ? "自动中" : "自动");
    m_autoLabel->SetColor(m_auto ? style::Gold : style::White);
}

// ---- history -------------------------------------------------------------------

void StoryUILogic::AddToHistory(const DRStoryDialog& line) {
    m_history.push_back({line.Id(), line.RoleName(), line.Content()});
}

bool StoryUILogic::HistoryOpen() const { return m_historyPanel && m_historyPanel->ActiveSelf(); }

// Rebuilds the list from m_history on every opening. Without panel, content or template it does
// nothing, and HistoryOpen stays false, so the dialogue is not paused.
void StoryUILogic::OpenHistory() {
    if (!m_historyPanel || !m_historyContent || !m_historyTemplate) return;
    // The children are copied out first, because destroying objects while walking the live child
    // list could invalidate the iteration.
    std::vector<GameObject*> old;
    for (const auto& child : m_historyContent->Children()) old.push_back(child.get());
    for (GameObject* o : old) GameEntry::Objects().Destroy(o);
    Renderer* renderer = GameEntry::Render();
    for (const HistoryEntry& e : m_history) {
        GameObject* entry = GameEntry::Objects().Instantiate(*m_historyTemplate, m_historyContent);
        if (!entry) continue;
        auto* speaker = FindPart<Label>(*entry, "Speaker");
        auto* text = FindPart<Label>(*entry, "Text");
        if (speaker) speaker->SetText(e.speaker.empty() ? std::string() : e.speaker);
        if (!text) continue;
        text->SetText(kIndent + e.text);
        // An entry is as tall as its wrapped text: the layout keeps each child's own
        // height. The text stretches over the entry less its margins.
        auto* entryRect = entry->GetComponent<RectTransform>();
        auto* textRect = text->gameObject().GetComponent<RectTransform>();
        if (!renderer || !entryRect || !textRect) continue;
        TextStyle st;
        st.fontSize = text->fontSize;
        st.lineSpacing = text->lineSpacing;
        // The text stretches over its entry, so its sizeDelta is negative by the margins. With an
        // entry 800 wide and a text sizeDelta of (-40, -20), the text wraps at 760; a laid-out
        // height of 70.4 is rounded up to 71 and gives an entry height of 71 + 20 = 91.
        const float width = entryRect->sizeDelta.x + textRect->sizeDelta.x;
        const TextLayout layout = renderer->Fonts().Layout(text->Text(), st, width, 0, 1);
        entryRect->sizeDelta.y = std::ceil(layout.height) - textRect->sizeDelta.y;
    }
    m_historyPanel->SetActive(true);
    // The scroll waits for OnUpdate, as the new entries have not been laid out yet.
    m_scrollHistoryToEnd = true;
}

void StoryUILogic::CloseHistory() {
    if (m_historyPanel) m_historyPanel->SetActive(false);
}

// The time may overshoot on the last frame: 12.3 against a line of 12 units is capped to 12.
// Fractions are cut off, and the units are turned into code points because that is what
// maxVisibleCharacters is given.
void StoryUILogic::ShowRevealed() {
    if (!contentText) return;
    const float capped = std::min(m_spee_time, static_cast<float>(m_contentUnits));
    contentText->maxVisibleCharacters = CodePointsInUnits(m_content, static_cast<int>(capped));
}

// ---- pictures ------------------------------------------------------------------

void StoryUILogic::LoadSprite(const std::string& spriteName, std::uint64_t& generation,
                              std::function<void(const std::string& path)> apply) {
    const std::string path = AssetUtility::GetImgAsset(spriteName);
    const std::uint64_t mine = ++generation;
    std::uint64_t* gen = &generation;
    GameEntry::Resource().LoadBytes(path, kPictureLoadPriority,
        [self = Handle<StoryUILogic>(this), gen, mine, path, apply = std::move(apply)](bool ok, std::string, std::string error) {
            // The handle is tested first: gen points into the form and may only be read while the
            // form exists.
            if (!self || *gen != mine) return;  // the form went, or a newer picture was asked for
            // Bytes that loaded may still not decode, so the texture is asked for as well. Either
            // failure is logged and leaves the current picture in place.
            if (ok)
                if (Renderer* renderer = GameEntry::Render(); renderer && !renderer->Texture(path)) {
                    ok = false;
                    error = "not a picture";
                }
            if (!ok) {
                Log::Error("Load sprite failed, name={0} errmsg={1}", path, error);
                return;
            }
            apply(path);
        });
}

// A line without a background name keeps the one already shown, and the same holds for each
// portrait.
void StoryUILogic::changeBg() {
    if (m_cur_story_dialog && !m_cur_story_dialog->BgAssetName().empty() && bgImage) {
        Image* bg = bgImage;
        LoadSprite(m_cur_story_dialog->BgAssetName(), m_bgGeneration,
                   [bg](const std::string& path) { bg->SetSprite(path, {0, 0}); });
    }
    leftRoleChange();
    midRoleChange();
    rightRoleChange();
}

void StoryUILogic::leftRoleChange() {
    if (m_cur_story_dialog) RoleChange(m_roles[0], m_cur_story_dialog->LeftRoleSpriteName());
}
void StoryUILogic::midRoleChange() {
    if (m_cur_story_dialog) RoleChange(m_roles[1], m_cur_story_dialog->MidRoleSpriteName());
}
void StoryUILogic::rightRoleChange() {
    if (m_cur_story_dialog) RoleChange(m_roles[2], m_cur_story_dialog->RightRoleSpriteName());
}

// There are three cases: an empty name leaves the slot as it is, the literal "null" fades the
// portrait out, and any other name loads a picture.
void StoryUILogic::RoleChange(RoleSlot& slot, const std::string& spriteName) {
    if (!slot.image || spriteName.empty()) return;
    if (spriteName == "null") {
        ++slot.generation;  // a picture still on its way must not bring the portrait back
        Fade(slot, 0);
        return;
    }
    RoleSlot* s = &slot;
    // The fade-in starts only once the new picture is set, so the old portrait stays visible while
    // the load is under way.
    LoadSprite(spriteName, slot.generation, [this, s](const std::string& path) {
        s->image->SetSprite(path, {0, 0});
        Fade(*s, 1);
    });
}

// A slot has at most one tween: the old one is killed before its id is overwritten, or a fade-out
// and a fade-in could work on the same image.
void StoryUILogic::Fade(RoleSlot& slot, float alpha) {
    GameEntry::Tweens().Kill(slot.fade);
    slot.fade = FadeAlpha(*slot.image, alpha, kRoleFadeSeconds);
}

// ---- choices -------------------------------------------------------------------

GameObject* StoryUILogic::TakeChoiceButton() {
    if (!choiceBtnListParent) return nullptr;
    GameObject* button = nullptr;
    if (m_choicePool && m_choicePool->ChildCount() > 0) {
        button = m_choicePool->Child(m_choicePool->ChildCount() - 1);
        button->SetParent(choiceBtnListParent, false);
    } else if (m_choiceTemplate) {
        button = GameEntry::Objects().Instantiate(*m_choiceTemplate, choiceBtnListParent);
    }
    if (button) {
        // Buttons are shown in child order, so each one taken goes to the end and the choices keep
        // the order of NextDic.
        button->SetAsLastSibling();
        button->SetActive(true);
    }
    return button;
}

// The listeners must go before the button is reused. showChioceBtn adds one each time, and a
// leftover would make a single press step the dialogue twice.
void StoryUILogic::GiveBackChoiceButton(GameObject* button) {
    if (auto* b = button->GetComponent<Button>()) b->onClick.RemoveAllListeners();
    if (m_choicePool) button->SetParent(m_choicePool, false);
    else GameEntry::Objects().Destroy(button);
}

void StoryUILogic::showChioceBtn() {
    if (!m_cur_story_dialog) return;
    for (const auto& [text, target] : m_cur_story_dialog->NextDic()) {
        GameObject* obj = TakeChoiceButton();
        if (!obj) {
            Log::Error("StoryUI can not make a choice button for '{0}'", text);
            continue;
        }
        if (auto* label = FindPart<Label>(*obj, "Text")) label->SetText(text);
        if (auto* button = obj->GetComponent<Button>()) {
            // The listener finds its target from the button's text at the time of the press, so it
            // captures no line or id. The handle turns the press into nothing if the button has
            // gone.
            button->onClick.AddListener([this, choice = Handle<GameObject>(obj)] {
                if (GameObject* o = choice.get()) choiceBtnClick(*o);
            });
        }
    }
}

void StoryUILogic::hideChioceBtn() {
    if (!choiceBtnListParent) return;
    // Giving a button back moves it to another parent, which changes the child list, so the loop
    // runs over a copy.
    std::vector<GameObject*> buttons;
    for (const auto& child : choiceBtnListParent->Children()) buttons.push_back(child.get());
    for (GameObject* b : buttons) GiveBackChoiceButton(b);
}

std::vector<GameObject*> StoryUILogic::ChoiceButtons() const {
    std::vector<GameObject*> out;
    if (choiceBtnListParent)
        for (const auto& child : choiceBtnListParent->Children())
            if (child->ActiveSelf()) out.push_back(child.get());
    return out;
}

// The label text is the key into NextDic, so the label must show exactly the table's text. A key
// that is not found is logged and the buttons stay up.
void StoryUILogic::choiceBtnClick(GameObject& button) {
    auto* label = FindPart<Label>(button, "Text");
    const std::string key = label ? label->Text() : std::string();
    const std::int32_t* target = m_cur_story_dialog ? m_cur_story_dialog->NextDic().Find(key) : nullptr;
    if (!target) {
        Log::Error("NextDic key is null, key={0}", key);
        return;
    }
    const int next = *target;
    // The option's place (1-based) is what the save keeps: texts may be reworded later.
    std::int32_t option = 1;
    for (const auto& entry : m_cur_story_dialog->NextDic()) {
        if (entry.first == key) break;
        ++option;
    }
    if (ArchiveComponent* archive = GameEntry::Archive(); archive && archive->HasPlayer())
        archive->RecordChoice(m_cur_dialog_id, option);
    // Needed before stepping, because nextSegment clears old buttons only when the next line has
    // choices of its own.
    hideChioceBtn();
    nextSegment(next);
}

} // namespace hs
