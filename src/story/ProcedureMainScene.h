#pragma once
// The main scene: opens the main menu (and the diary and chapter selection once, closed
// as soon as the menu is up), answers the mini-game start and the way back to the save
// slots, and drives the story one step per frame: a segment's trigger, its completion
// check, its completion action, then the next segment. It also reports one magic
// level-up per frame.
//
// The story waits while the main menu is not open (the first frames of every visit):
// tips and unlocks need the menu, and a dialogue opened before the menu would end up
// under it.
#include "platform/core/event_bus.h"
#include "player/StoryBase.h"
#include "shell/ProcedureBase.h"

#include <optional>
#include <string>

namespace hs {

class IMainMenu;
class UIForm;
class UIFormManager;
struct OpenUIFormSuccessEventArgs;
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

private:
    void OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e);
    void OnStoryDialogEnd(const StoryDialogEndEvent& e);
    void OnChapterComplate(const ChapterComplateEvent& e);
    void OnVolumeComplate(const VolumeComplateEvent& e);
    void OnMiniGameStart(const MiniGameStartEvent& e);
    void OnArchiveReturn(const ArchiveReturnEvent& e);
    void CloseOpenedForm(int uiFormId, bool& closed, const char* missingWarning);
    void OpenRobotTips(const std::string& text);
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
    std::optional<StoryBase> m_haltedAt;  // a segment whose chapter has no row: not replayed
    Subscriptions m_subscriptions;
};

} // namespace hs
