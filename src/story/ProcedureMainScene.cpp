#include "story/ProcedureMainScene.h"

#include "story/StoryUILogic.h"

#include "data/StoryTables.h"
#include "data/StoryValues.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"
#include "player/ArchiveComponent.h"
#include "player/PlayerInfo.h"
#include "shell/Constant.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/MainMenu.h"
#include "shell/Procedures.h"
#include "shell/RobotUIParams.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"
#include "shell/UIFormId.h"

#include <fmt/core.h>

#include <optional>
#include <string_view>
#include <vector>

namespace hs {
namespace {

// Null until a save with a player is loaded, so callers test the result before touching the story.
StoryData* StoryModel() {
    ArchiveComponent* archive = GameEntry::Archive();
    return archive && archive->HasPlayer() ? archive->m_story_model : nullptr;
}

constexpr std::string_view kElementWords[] = {"火", "水", "冰", "土", "风", "雷", "木", "光", "暗"};

} // namespace

std::string MagicLevelUpTip(FightElementType element, int level) {
    const auto i = static_cast<std::size_t>(element);
    const std::string_view word = i < std::size(kElementWords) ? kElementWords[i] : kElementWords[0];
    return fmt::format("{0}魔力等级提升，当前等级：Lv.{1}", word, level);
}

std::string LoveLevelUpTip(const std::string& name, const std::string& title) {
    return fmt::format("{0}对你的好感提升了：{1}", name, title);
}

ProcedureMainScene::ProcedureMainScene() = default;
ProcedureMainScene::~ProcedureMainScene() = default;

void ProcedureMainScene::OnEnter(ProcedureManager& owner) {
    m_procedureOwner = &owner;
    EventBus& bus = GameEntry::Event();
    m_subscriptions.Bind(&bus);
    m_subscriptions.On<OpenUIFormSuccessEventArgs>([this](const void*, const OpenUIFormSuccessEventArgs& e) { OnOpenUIFormSuccess(e); });
    m_subscriptions.On<OpenUIFormFailureEventArgs>([this](const void*, const OpenUIFormFailureEventArgs& e) { OnOpenUIFormFailure(e); });
    m_subscriptions.On<StoryDialogEndEvent>([this](const void*, const StoryDialogEndEvent& e) { OnStoryDialogEnd(e); });
    m_subscriptions.On<ChapterComplateEvent>([this](const void*, const ChapterComplateEvent& e) { OnChapterComplate(e); });
    m_subscriptions.On<VolumeComplateEvent>([this](const void*, const VolumeComplateEvent& e) { OnVolumeComplate(e); });
    m_subscriptions.On<MiniGameStartEvent>([this](const void*, const MiniGameStartEvent& e) { OnMiniGameStart(e); });
    m_subscriptions.On<ArchiveReturnEvent>([this](const void*, const ArchiveReturnEvent& e) { OnArchiveReturn(e); });

    KeepStoryNamesTogether();  // tips and robot texts name the heroines too
    m_closedDiaryUI = false;
    m_closedStoryUI = false;
    m_robotSerial = m_storySerial = 0;  // a switch closed whatever was still loading
    m_retryWait = 0;
    m_MainUILogic = nullptr;
    m_MainUIForm = nullptr;
    UIFormManager* ui = GameEntry::UI();
    UIExtension::OpenUIForm(ui, UIFormId::DiaryUI);
    UIExtension::OpenUIForm(ui, UIFormId::StoryChoiceUI);
    UIExtension::OpenUIForm(ui, UIFormId::MainUI, this);
}

void ProcedureMainScene::OnLeave(ProcedureManager& owner, bool isShutdown) {
    m_subscriptions.Clear();
    // A dialogue cut off by leaving is gone with its form: play the segment again next time
    // instead of waiting for an end that never comes.
    if (m_isInStory) {
        m_isInStory = false;
        m_hasSegmentTrigger = false;
    }
    if (m_MainUILogic) {
        // The record is asked before the logic is used, because the player may have left with the
        // form already closed.
        if (m_MainUIForm && m_MainUIForm->IsOpen())
            if (auto* form = dynamic_cast<UGuiForm*>(m_MainUIForm->Logic())) form->Close(isShutdown);
        m_MainUILogic = nullptr;
        m_MainUIForm = nullptr;
    }
}

bool ProcedureMainScene::MenuOnTop() const {
    return MainMenu() && UIExtension::IsOnTop(GameEntry::UI(), m_MainUIForm);
}

IMainMenu* ProcedureMainScene::MainMenu() const {
    // Only while the form the menu was found on is still open: a pooled form is not a menu.
    if (!m_MainUILogic || !m_MainUIForm || !m_MainUIForm->IsOpen() || !m_MainUIForm->Logic()) return nullptr;
    return m_MainUILogic;
}

void ProcedureMainScene::OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e) {
    if (!e.UIForm) return;
    if (m_robotSerial != 0 && e.UIForm->SerialId() == m_robotSerial) {
        m_robotSerial = 0;
        if (!m_robotQueue.empty()) m_robotQueue.pop_front();  // shown: this tip is done
        return;
    }
    if (m_storySerial != 0 && e.UIForm->SerialId() == m_storySerial) m_storySerial = 0;
    if (!(e.UserData == this)) return;
    m_MainUIForm = e.UIForm;
    m_MainUILogic = dynamic_cast<IMainMenu*>(e.UIForm->Logic());
    if (!m_MainUILogic) Log::Error("MainUI has no main menu logic: {0}", e.UIForm->UIFormAssetName());
    if (!m_closedDiaryUI) CloseOpenedForm(static_cast<int>(UIFormId::DiaryUI), m_closedDiaryUI, "日记ui为空");
    if (!m_closedStoryUI) CloseOpenedForm(static_cast<int>(UIFormId::StoryChoiceUI), m_closedStoryUI, "l_StoryChoiceUI ui为空");
}

void ProcedureMainScene::OnOpenUIFormFailure(const OpenUIFormFailureEventArgs& e) {
    if (e.SerialId == 0) return;
    if (e.SerialId == m_robotSerial) {
        // The tip stays first in line: a panel that never showed has told nothing.
        m_robotSerial = 0;
        m_retryWait = kRetrySeconds;
        Log::Error("RobotUI did not open ({0}); the robot tip waits.", e.ErrorMessage);
    } else if (e.SerialId == m_storySerial) {
        // No dialogue will ever end: play the segment again instead of stopping the story.
        m_storySerial = 0;
        m_retryWait = kRetrySeconds;
        if (m_isInStory) {
            m_isInStory = false;
            m_hasSegmentTrigger = false;
        }
        Log::Error("StoryUI did not open ({0}); the segment is played again.", e.ErrorMessage);
    }
}

// `closed` refers to the member flag of the form. It is set only once the form was found, so a
// missing one is tried again at the next main menu open.
void ProcedureMainScene::CloseOpenedForm(int uiFormId, bool& closed, const char* missingWarning) {
    UGuiForm* form = UIExtension::GetUIForm(GameEntry::UI(), uiFormId);
    if (!form) {
        Log::Warning("{0}", missingWarning);
        return;
    }
    form->Close(true);
    closed = true;
}

void ProcedureMainScene::OnUpdate(ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) {
    if (m_retryWait > 0) m_retryWait -= realElapseSeconds;
    if (m_isInStory) return;
    if (!MainMenu()) return;
    ArchiveComponent* archive = GameEntry::Archive();
    StoryData* story = StoryModel();
    if (!story) return;

    const bool robotTipsWaiting = ServeRobotTips();
    const int seg = story->StoryGoing.Segment;
    // A segment that could not move on stays where it is, played out once, not again
    // every frame; choosing a chapter (any new position) lifts the stop.
    const bool halted = m_haltedAt && *m_haltedAt == story->StoryGoing;
    if (seg >= 1 && !halted && !robotTipsWaiting) {
        if (!m_hasSegmentTrigger) {
            doSegmentTrigger(seg);
        } else if (isSegmentComplete(seg)) {
            doSegmentComplete(StoryBase(story->StoryGoing.Volume, story->StoryGoing.Chapter, seg));
            m_hasSegmentTrigger = false;
        }
    }

    FightElementType rose = FightElementType::Fire;
    const int lv = archive->LevelUpUpdate(&rose);
    if (lv >= 1)
        if (IMainMenu* menu = MainMenu()) menu->ShowTips(MagicLevelUpTip(rose, lv));
    // A heroine's rise, one a frame like the magic ones, once the dialogue is over.
    ArchiveComponent::LoveLevelUp love;
    if (archive->TakeLoveLevelUp(love))
        if (IMainMenu* menu = MainMenu()) menu->ShowTips(LoveLevelUpTip(love.Name, love.Title));
}

// Remembers just the last reported id, which is enough to silence a segment that is asked for
// again on every update.
void ProcedureMainScene::WarnMissingSegment(int segmentId) {
    if (m_missingSegment == segmentId) return;
    m_missingSegment = segmentId;
    Log::Error("Story segment {0} is not in the StorySegment table", segmentId);
}

void ProcedureMainScene::doSegmentTrigger(int segmentId) {
    const DRStorySegment* row = GetStorySegment(GameEntry::DataTable(), segmentId);
    if (!row) {
        WarnMissingSegment(segmentId);
        return;
    }
    const std::string& type = row->TriggerType();
    if (type.empty()) {
        m_hasSegmentTrigger = true;
    } else if (type == "Dialog") {
        // Not under a panel or dialog: the press that closes it would turn the first page.
        // Nor over tips still to be read: they would wait behind it until it ends.
        if (m_retryWait > 0 || !m_robotQueue.empty() || !MenuOnTop() || MainMenu()->TipsPending()) return;
        m_isInStory = true;
        m_hasSegmentTrigger = true;
        UIFormManager* ui = GameEntry::UI();
        // A refused open would leave the story waiting for an end that never comes.
        const std::optional<int> serial = UIExtension::OpenUIForm(ui, UIFormId::StoryUI);
        if (serial) {
            m_storySerial = *serial;
        } else if (!UIExtension::HasUIForm(ui, UIFormId::StoryUI)) {
            m_isInStory = false;
            m_hasSegmentTrigger = false;
        }
    } else if (type == "Tips") {
        if (IMainMenu* menu = MainMenu()) menu->ShowTips(row->TriggerParams());
        m_hasSegmentTrigger = true;
    } else if (type == "RobotTips") {
        OpenRobotTips(row->TriggerParams());
        m_hasSegmentTrigger = true;
    } else {
        Log::Warning("doSegmentTrigger: invalid segment TriggerType {0}", segmentId);
    }
}

// Polled while the trigger is done and no dialogue runs. For an empty type or "Tips" the answer is
// false every time, so this check does not move such a segment on.
bool ProcedureMainScene::isSegmentComplete(int segmentId) {
    const DRStorySegment* row = GetStorySegment(GameEntry::DataTable(), segmentId);
    if (!row) {
        WarnMissingSegment(segmentId);
        return false;
    }
    const std::string& type = row->CompleteConditionType();
    if (type.empty() || type == "Tips") return false;
    // No further test is needed: OnUpdate returns early while m_isInStory is set, so getting here
    // means the dialogue is over.
    if (type == "DialogEnd") return true;
    if (type == "GameCompleteOnce") {
        ArchiveComponent* archive = GameEntry::Archive();
        return archive && archive->GetMiniGameComplateCount() > 0;
    }
    Log::Warning("isSegmentComplete: invalid segment CompleteConditionType {0}", segmentId);
    return false;
}

void ProcedureMainScene::doSegmentComplete(StoryBase story) {
    ArchiveComponent* archive = GameEntry::Archive();
    StoryData* model = StoryModel();
    if (!archive || !model) return;
    archive->SavePlayerInfo();

    const DRStorySegment* row = GetStorySegment(GameEntry::DataTable(), story.Segment);
    const std::string type = row ? row->CompleteTriggerType() : std::string();
    const std::string params = row ? row->CompleteTriggerParams() : std::string();
    if (!row) {
        WarnMissingSegment(story.Segment);
    } else if (type.empty()) {
    } else if (type == "Tips") {
        if (!params.empty())
            if (IMainMenu* menu = MainMenu()) menu->ShowTips(params);
    } else if (type == "AddMagicExp") {
        std::vector<MagicExpEntry> pairs;
        std::string problem;
        // All or nothing: half an award from a mistyped text is worse than none.
        if (!ParseAddMagicExp(params, pairs, problem))
            Log::Error("doSegmentComplete: AddMagicExp '{0}' at {1}: {2}", params, story.ToString(), problem);
        else
            for (const MagicExpEntry& p : pairs) archive->AddFightExp(p.Element, p.Exp);
    } else if (type == "RobotTips") {
        OpenRobotTips(params);
    } else if (type == "Unlock") {
        if (IMainMenu* menu = MainMenu())
            for (std::string_view name : SplitValues(params, ',')) menu->UnlockFunction(std::string(name));
    } else if (type == "AddRoleShi") {
        archive->AddRole(StoryValues::AddRoleShiGirlId);
        OpenRobotTips(params);
    } else if (type == "AddRole") {
        std::int32_t girlId = 0;
        std::string robotText, problem;
        if (!ParseAddRole(params, girlId, robotText, problem)) {
            Log::Error("doSegmentComplete: AddRole '{0}' at {1}: {2}", params, story.ToString(), problem);
        } else {
            // The save refuses a heroine it already has; the robot still says its line.
            archive->AddRole(girlId);
            OpenRobotTips(robotText);
        }
    } else {
        Log::Warning("doSegmentComplete: invalid segment CompleteTriggerType {0}", story.ToString());
    }
    if (!model->DoNextSegment(story)) m_haltedAt = story;
}

void ProcedureMainScene::OpenRobotTips(const std::string& text) {
    m_robotQueue.push_back(text);
    ServeRobotTips();  // asked for in this frame when the panel is free
}

bool ProcedureMainScene::ServeRobotTips() {
    if (m_robotQueue.empty()) return false;
    if (m_robotSerial != 0 || m_retryWait > 0 || !MenuOnTop()) return true;
    UIFormManager* ui = GameEntry::UI();
    // The player's own robot hint may be up: ours follows once it is closed. The
    // single-instance check would refuse it anyway, with an error in the log.
    if (UIExtension::HasUIForm(ui, UIFormId::RobotUI) || UIExtension::IsLoadingUIForm(ui, UIFormId::RobotUI)) return true;
    const std::optional<int> serial = UIExtension::OpenUIForm(ui, UIFormId::RobotUI, RobotUIParams(m_robotQueue.front()));
    if (serial) m_robotSerial = *serial;
    else m_retryWait = kRetrySeconds;
    return true;
}

// m_hasSegmentTrigger stays set, so the next update goes on with the completion check instead of
// opening the dialogue again.
void ProcedureMainScene::OnStoryDialogEnd(const StoryDialogEndEvent&) { m_isInStory = false; }

void ProcedureMainScene::OnChapterComplate(const ChapterComplateEvent& e) {
    StoryData* model = StoryModel();
    if (!model) return;
    // The model is changed before the save, so that the saved data includes the finished chapter.
    model->CompleteChapter(e.m_StoryBase);
    GameEntry::Archive()->SavePlayerInfo();
}

void ProcedureMainScene::OnVolumeComplate(const VolumeComplateEvent& e) {
    StoryData* model = StoryModel();
    if (!model) return;
    model->CompleteVolume(e.m_StoryBase);
    GameEntry::Archive()->SavePlayerInfo();
}

void ProcedureMainScene::OnMiniGameStart(const MiniGameStartEvent& e) {
    if (e.m_MiniGameName == "LinkGame")
        m_procedureOwner->SetData(Constant::NextSceneId, Constant::Scene::LinkGameSceneId);
    else if (e.m_MiniGameName == "BubbleGame")
        m_procedureOwner->SetData(Constant::NextSceneId, Constant::Scene::BubbleGameSceneId);
    else
        Log::Error("没有此小游戏 {0}", e.m_MiniGameName);
    ChangeScene();
}

void ProcedureMainScene::OnArchiveReturn(const ArchiveReturnEvent&) {
    m_procedureOwner->SetData(Constant::NextSceneId, Constant::Scene::LoginSceneId);
    // The next save starts its segment afresh, not with this save's half-done step.
    m_isInStory = false;
    m_hasSegmentTrigger = false;
    m_robotQueue.clear();  // that save's tips are not this one's
    m_haltedAt.reset();
    ChangeScene();
}

void ProcedureMainScene::ChangeScene() { m_procedureOwner->ChangeState<ProcedureChangeScene>(); }

} // namespace hs
