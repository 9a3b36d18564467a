#pragma once
// The dialogue player (form StoryUI): plays the dialogue of the going segment line by
// line — speaker, text revealed at 30 characters a second with a typing sound, a
// background, three portraits and choice buttons — and at the end fires
// StoryDialogEndEvent and closes.
//
// Parts of the layout (paths from the form's root): "Bg", "LeftRole", "MidRole",
// "RightRole" (images), "DialogBox/Speaker" with its label "DialogBox/Speaker/Text",
// "DialogBox/Content" and "DialogBox/Next" (labels), "Choices" (the parent of the choice
// buttons). The logic's "choiceButton" key holds the template of one choice button: a
// Button with a label child "Text".
//
// Reader's comforts: "DialogBox/HistoryBtn" opens "History" (the lines read so far in
// this dialogue, speaker and text, in "History/Panel/List/Content", one entry made from
// the "historyEntry" template each: labels "Speaker" and "Text"; "History/Panel/Close"
// goes back); "DialogBox/AutoBtn" toggles auto mode, which turns the page a moment after
// a line has been revealed (longer for longer lines). Space and Enter turn the page where
// a press would. The reveal itself is never skipped.
#include "shell/UGuiForm.h"
#include "story/StoryEffects.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class DRStoryDialog;
class GameObject;
class Image;
class Label;
class Button;

class StoryUILogic : public UGuiForm {
public:
    StoryUILogic();
    ~StoryUILogic() override;

    static constexpr float kSpeakSpeed = 30;          // characters a second
    static constexpr float kTypewriteInterval = 0.2f; // seconds between typing sounds
    static constexpr const char* kIndent = "\u3000\u3000";  // two full-width spaces, a book's first line
    // Auto mode waits this long after a line is revealed: a beat, then time to read it.
    static constexpr float kAutoBaseSeconds = 1.0f;
    static constexpr float kAutoSecondsPerCharacter = 0.06f;
    static float AutoDelay(int characters) { return kAutoBaseSeconds + kAutoSecondsPerCharacter * static_cast<float>(characters); }

    struct HistoryEntry {
        int dialogId = 0;
        std::string speaker, text;
    };

    // Leaves the current line (its effects run, once) and moves to line nextId, or ends
    // the dialogue when nextId <= 0.
    void nextSegment(int nextId);
    // The player goes on from a revealed line without buttons: NextId, or at a branch
    // line the first rule that holds (recorded in the save), NextId when none does.
    void GoOn();
    void changeBg();
    void leftRoleChange();
    void midRoleChange();
    void rightRoleChange();
    void showChioceBtn();
    void hideChioceBtn();
    void choiceBtnClick(GameObject& button);

    // The lines of this dialogue so far, the current one last.
    const std::vector<HistoryEntry>& History() const { return m_history; }
    bool HistoryOpen() const;
    void OpenHistory();
    void CloseHistory();
    bool AutoMode() const { return m_auto; }
    void SetAutoMode(bool on);
    // The line is revealed and waits for the reader (or auto mode).
    bool Revealed() const { return m_spee_time > static_cast<float>(m_contentUnits); }

    // What the form plays and shows (tests, tools).
    int CurrentDialogId() const { return m_cur_dialog_id; }
    const DRStoryDialog* CurrentDialog() const { return m_cur_story_dialog; }
    const std::string& Content() const { return m_content; }
    float RevealedCharacters() const { return m_spee_time; }
    bool NeedChoice() const { return m_need_choice; }
    int NextDialogId() const { return m_next_dialog_id; }
    const IStorySegmentEffect* LastEffect() const { return m_segment_effect.get(); }
    // The choice buttons shown now, in order.
    std::vector<GameObject*> ChoiceButtons() const;
    Label* ContentText() const { return contentText; }
    Label* SpeakerText() const { return speakerText; }
    GameObject* NextIndicator() const { return nextText; }
    Image* BgImage() const { return bgImage; }
    Image* RoleImage(int slot) const { return slot >= 0 && slot < 3 ? m_roles[static_cast<std::size_t>(slot)].image : nullptr; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "StoryUILogic"; }

private:
    struct RoleSlot {
        Image* image = nullptr;
        std::uint64_t fade = 0;       // running alpha tween
        std::uint64_t generation = 0; // a picture that arrives for an older line is dropped
    };
    void RoleChange(RoleSlot& slot, const std::string& spriteName);
    // Loads a picture by sprite name; `apply` runs when it has arrived (not after close).
    void LoadSprite(const std::string& spriteName, std::uint64_t& generation, std::function<void(const std::string& path)> apply);
    void Fade(RoleSlot& slot, float alpha);
    void ShowRevealed();
    // The primary button went down this frame on the dialogue (not on a panel over it,
    // nor on one of its own buttons), or Space / Enter while it is on top.
    bool PageTurnAsked() const;
    void AddToHistory(const DRStoryDialog& line);
    void ShowAutoState();
    // Fires StoryDialogEndEvent for the position read on open and closes at once.
    void EndDialogue();
    // Runs the current line's OnEnd effects unless they have run already.
    void LeaveCurrentLine();
    GameObject* TakeChoiceButton();
    void GiveBackChoiceButton(GameObject* button);

    // Layout parts.
    Label* contentText = nullptr;
    GameObject* nextText = nullptr;
    Label* speakerText = nullptr;
    GameObject* speakerTab = nullptr;
    Image* bgImage = nullptr;
    GameObject* choiceBtnListParent = nullptr;
    GameObject* m_choicePool = nullptr;  // hidden holder of buttons given back
    std::unique_ptr<nlohmann::json> m_choiceTemplate;  // null: none given
    std::array<RoleSlot, 3> m_roles{};   // left, middle, right
    std::uint64_t m_bgGeneration = 0;

    int m_volume = 0, m_chapter = 0, m_segment = 0;
    int m_cur_dialog_id = 0;
    const DRStoryDialog* m_cur_story_dialog = nullptr;
    int m_next_dialog_id = 0;
    std::string m_content;
    int m_contentUnits = 0;              // length of m_content in 16-bit units
    float m_spee_time = 0;
    float m_speak_speed = kSpeakSpeed;
    bool m_need_choice = false;
    float m_DialogTypewriteInternal = kTypewriteInterval;
    float m_DialogTypewriteTime = 0;
    std::shared_ptr<IStorySegmentEffect> m_segment_effect;
    bool m_lineLeft = false;             // the current line's effects have run
    bool m_ended = false;

    // History and auto mode.
    GameObject* m_historyPanel = nullptr;
    GameObject* m_historyContent = nullptr;
    Button* m_historyBtn = nullptr;
    Button* m_historyClose = nullptr;
    Button* m_autoBtn = nullptr;
    Label* m_autoLabel = nullptr;
    std::unique_ptr<nlohmann::json> m_historyTemplate;  // null: none given
    std::vector<HistoryEntry> m_history;
    bool m_scrollHistoryToEnd = false;
    bool m_auto = false;
    float m_autoWait = 0;
};

// Tells the text layout the names the tables know (speakers, heroines, the academy), so
// no line splits one where it can break elsewhere. Cheap when nothing changed.
void KeepStoryNamesTogether();
inline constexpr const char* kAcademyName = "星辉魔法学院";

// Text lengths the way the dialogue counts them: 16-bit units of the UTF-8 text, and
// how many code points the first `units` units make (a pair is shown whole or not at all).
int Utf16Length(std::string_view utf8);
int CodePointsInUnits(std::string_view utf8, int units);

} // namespace hs
