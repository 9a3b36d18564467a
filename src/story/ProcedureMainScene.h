#pragma once
// The main scene: opens the main menu (and the diary and chapter selection once, closed
// as soon as the menu is up), answers the mini-game start and the way back to the save
// slots, and drives the story one step per frame: a segment's trigger, its completion
// check, its completion action, then the next segment. It also reports one magic
// level-up per frame.
//
// The story waits while the main menu is not open (the first frames of every visit):
// tips and unlocks need the menu, and a dialogue opened before the menu would end up
// under it. A dialogue also waits while anything lies over the menu (a robot panel, a
// dialog), so no press meant for a panel turns its first page, and while tips are still
// to be read on the banner.
//
// Robot tips queue: the panel shows one text at a time, so a tip asked for while it is
// up (or loading) waits its turn, and the story does not step on until every queued tip
// has been shown. A form refused or failed to load is asked for again a moment later.
#include "platform/core/event_bus.h"
#include "player/StoryBase.h"
#include "shell/ProcedureBase.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace hs {

class IMainMenu;
enum class FightElementType : std::int32_t;

// "水魔力等级提升，当前等级：Lv.2": the element that rose, with its new level.
std::string MagicLevelUpTip(FightElementType element, int level);
// "蓝汐对你的好感提升了：点头之交".
std::string LoveLevelUpTip(const std::string& name, const std::string& title);
class UIForm;
class UIFormManager;
struct OpenUIFormSuccessEventArgs;
struct OpenUIFormFailureEventArgs;
struct StoryDialogEndEvent;
struct ChapterComplateEvent;
struct VolumeComplateEvent;
struct MiniGameStartEvent;
struct ArchiveReturnEvent;

class ProcedureMainScene : public GameProcedure {
public:
    ProcedureMainScene();
    ~ProcedureMainScene() override;

    const char* Name() const override { return "ProcedureMainScene"; }
    bool UseNativeDialog() const override { return false; }

    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;

    // Performs the trigger of a segment.
    void doSegmentTrigger(int segmentId);
    // The segment's completion condition.
    bool isSegmentComplete(int segmentId);
    // The completion action of the segment at `story`, then on to the next segment.
    void doSegmentComplete(StoryBase story);

    // The open main menu, or null.
    IMainMenu* MainMenu() const;
    bool IsInStory() const { return m_isInStory; }
    bool HasSegmentTrigger() const { return m_hasSegmentTrigger; }
    // Robot tips not shown yet, the next one first.
    const std::deque<std::string>& RobotTipsQueue() const { return m_robotQueue; }
    // The main menu is open and nothing lies over it.
    bool MenuOnTop() const;

    // Seconds before a form that failed to open is asked for again.
    static constexpr float kRetrySeconds = 1.0f;

private:
    void OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e);
    void OnOpenUIFormFailure(const OpenUIFormFailureEventArgs& e);
    void OnStoryDialogEnd(const StoryDialogEndEvent& e);
    void OnChapterComplate(const ChapterComplateEvent& e);
    void OnVolumeComplate(const VolumeComplateEvent& e);
    void OnMiniGameStart(const MiniGameStartEvent& e);
    void OnArchiveReturn(const ArchiveReturnEvent& e);
    void CloseOpenedForm(int uiFormId, bool& closed, const char* missingWarning);
    void OpenRobotTips(const std::string& text);
    // Asks for the panel of the first queued robot tip when it can be seen; true while
    // some tip has not been shown.
    bool ServeRobotTips();
    void ChangeScene();
    // A missing row is logged once per id, not every frame.
    void WarnMissingSegment(int segmentId);

    ProcedureManager* m_procedureOwner = nullptr;
    IMainMenu* m_MainUILogic = nullptr;
    UIForm* m_MainUIForm = nullptr;  // record of the menu's form; outlives the form
    bool m_closedDiaryUI = false;
    bool m_closedStoryUI = false;
    bool m_isInStory = false;
    bool m_hasSegmentTrigger = false;
    int m_missingSegment = 0;
    std::deque<std::string> m_robotQueue;
    int m_robotSerial = 0;   // the robot panel asked for, until it opened or failed
    int m_storySerial = 0;   // the dialogue asked for, until it opened or failed
    float m_retryWait = 0;   // real seconds until a failed form is asked for again
    std::optional<StoryBase> m_haltedAt;  // a segment whose chapter has no row: not replayed
    Subscriptions m_subscriptions;
};

} // namespace hs
