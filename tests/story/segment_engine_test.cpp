// The segment engine of the main scene: one step per frame, triggers, completion
// conditions and actions, chapter and volume completion, level-up tips.
#include "story_fixture.h"

#include "shell/Procedures.h"

#include "story/StoryUILogic.h"

#include <ostream>

namespace hs::test {
namespace {

struct SegmentEngineTest : StoryTest {
    // Starts chapter 10001 from its first segment.
    void StartChapter() { StoryModel().DoChapter(StoryBase(1, 10001, 10001001)); }
    int Going() { return StoryModel().StoryGoing.Segment; }
    // Steps until the dialogue player is up and its text revealed, then presses.
    void PlayOneLineDialogue() {
        ASSERT_TRUE(app->UpdateUntil(60, [&] { return Form<StoryUILogic>(UIFormId::StoryUI) != nullptr; }));
        StoryUILogic* dlg = Form<StoryUILogic>(UIFormId::StoryUI);
        ASSERT_TRUE(app->UpdateUntil(600, [&] { return dlg->NextIndicator()->ActiveSelf(); }));
        Press();
    }
};

// Guards the one-step-per-frame order: a dialogue segment completes in the frame its end
// arrives, each later step takes exactly one frame, and the chapter is idle right after.
TEST_F(SegmentEngineTest, ThreeSegmentsOneStepPerFrame) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) +
              Segment(10001002, "Tips", "去图书馆看看", "GameCompleteOnce") +
              Segment(10001003, "RobotTips", "小零在这里", "DialogEnd"),
          Dialog({101, "蓝汐", "你好呀。", "", 0}));
    NewSlot();
    archive->LinkGameComplate();  // a mini-game was played long ago
    EnterMainScene();
    StartChapter();

    app->Step();
    EXPECT_TRUE(proc->IsInStory()) << "the Dialog trigger did not run in the next frame";
    PlayOneLineDialogue();
    app->Step();  // the press ends the dialogue: event fired, form closed
    EXPECT_FALSE(HasForm(UIFormId::StoryUI));
    EXPECT_EQ(Going(), 10001001);
    EXPECT_TRUE(proc->IsInStory());

    app->Step();  // the end is delivered; the segment completes in this frame
    EXPECT_FALSE(proc->IsInStory());
    EXPECT_EQ(Going(), 10001002);
    EXPECT_TRUE(Probe().tips.empty());

    app->Step();  // tip trigger
    ASSERT_EQ(Probe().tips, std::vector<std::string>{"去图书馆看看"});
    EXPECT_EQ(Going(), 10001002);

    app->Step();  // completed: a mini-game has been completed in this save
    EXPECT_EQ(Going(), 10001003);
    EXPECT_TRUE(Probe().robot.empty());

    app->Step();  // robot trigger; RobotUI opens with the text a frame or two later
    EXPECT_EQ(Going(), 10001003);
    app->Step();  // last segment completes: ChapterComplateEvent, position unchanged this frame
    EXPECT_EQ(Going(), 10001003);
    app->Step();  // the chapter is completed before the update: idle from the start of this frame
    EXPECT_EQ(StoryModel().StoryGoing, StoryBase(0, 0, 0));
    EXPECT_EQ(StoryModel().StoryComplete, StoryBase(1, 10001, 10001003));
    EXPECT_EQ(StoryModel().StoryUnlocked, StoryBase(1, 10002, 10002001));
    app->Step(5);
    EXPECT_EQ(Probe().robot, std::vector<std::string>{"小零在这里"}) << "the last segment was triggered again";
}

// Guards against a segment whose chapter has no row being played again every frame: it
// plays out once, the story stays where it was, the missing row is logged once, and a
// chapter chosen afterwards plays normally.
TEST_F(SegmentEngineTest, ASegmentOfAChapterWithoutARowPlaysOnceAndStays) {
    Story(Segment(10009001, "Tips", "迷路的一段", "DialogEnd", "", "Tips", "段落结束") +
          Segment(10001001, "Tips", "第一章开始", "Tips"));
    NewSlot();
    EnterMainScene();
    LogCapture log;
    StoryModel().DoChapter(StoryBase(1, 10009, 10009001));
    app->Step(30);
    EXPECT_EQ(Probe().tips, (std::vector<std::string>{"迷路的一段", "段落结束"}));
    EXPECT_EQ(StoryModel().StoryGoing, StoryBase(1, 10009, 10009001));
    EXPECT_EQ(log.Count(LogLevel::Error, "StoryChapter 表无数据 id=10009 (volume=1 chapter=10009 segment=10009001)"), 1);

    StartChapter();
    app->Step(3);
    EXPECT_EQ(Probe().tips.back(), "第一章开始");
}

// Guards the trigger/complete split: an empty trigger with "DialogEnd" completes in the
// frame after the one in which it became current, not in the same one.
TEST_F(SegmentEngineTest, EmptyTriggerCompletesTheFrameAfter) {
    Story(Segment(10001001, "", "", "DialogEnd") + Segment(10001002, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    StartChapter();
    app->Step();
    EXPECT_EQ(Going(), 10001001);
    EXPECT_TRUE(proc->HasSegmentTrigger());
    app->Step();
    EXPECT_EQ(Going(), 10001002);
    app->Step(30);
    EXPECT_EQ(Going(), 10001002) << "a \"Tips\" condition must never complete";
}

// Guards "GameCompleteOnce": the segment waits until a mini-game is completed, and then
// completes in the first frame after.
TEST_F(SegmentEngineTest, GameCompleteOnceWaitsForACompletion) {
    Story(Segment(10001001, "", "", "GameCompleteOnce", "去历练吧", "Tips", "历练完成！") + Segment(10001002, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    StartChapter();
    app->Step(120);
    EXPECT_EQ(Going(), 10001001);
    EXPECT_TRUE(Probe().tips.empty());
    archive->BubbleGameComplate();
    app->Step();
    EXPECT_EQ(Going(), 10001002);
    EXPECT_EQ(Probe().tips, std::vector<std::string>{"历练完成！"});
}

// The completion actions and what each must do to the save and the screens.
struct ActionCase {
    const char* name;
    const char* action;
    const char* params;
    std::vector<std::string> tips, unlocks, robot;
    int fireExp, waterExp, waterUnlocked;
    int roles, lovePoints;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

struct CompletionActionTest : SegmentEngineTest, ::testing::WithParamInterface<ActionCase> {};

// Guards each action's effect (and that the story advances after every one of them).
TEST_P(CompletionActionTest, ActsAndAdvances) {
    const ActionCase& c = GetParam();
    Story(Segment(10001001, "", "", "DialogEnd", "", c.action, c.params) + Segment(10001002, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    StartChapter();
    LogCapture log;
    app->Step(2);
    app->Step(3);  // a robot panel opens a frame or two later
    EXPECT_EQ(Going(), 10001002);
    EXPECT_EQ(Probe().tips, c.tips);
    EXPECT_EQ(Probe().unlocks, c.unlocks);
    EXPECT_EQ(Probe().robot, c.robot);
    const FightData& fight = *archive->m_fight_data;
    EXPECT_EQ(fight.Element(FightElementType::Fire)->CurValue, c.fireExp);
    EXPECT_EQ(fight.Element(FightElementType::Water)->CurValue, c.waterExp);
    EXPECT_EQ(fight.Element(FightElementType::Water)->Unlocked, c.waterUnlocked);
    EXPECT_EQ(static_cast<int>(archive->m_player_model->RoleModels.size()), c.roles);
    EXPECT_EQ(archive->m_player_model->TotalLovePoint, c.lovePoints);
    // The position moved on is on disk: every change is written at once.
    archive->LoadPlayerInfo("小星");
    EXPECT_EQ(archive->m_story_model->StoryGoing.Segment, 10001002);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CompletionActionTest,
    ::testing::Values(
        ActionCase{"None", "", "", {}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"Tips", "Tips", "获得了徽章", {"获得了徽章"}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"EmptyTips", "Tips", "", {}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"AddMagicExpPairs", "AddMagicExp", "Fire,7|Water,5", {}, {}, {}, 7, 5, 1, 1, 0},
        ActionCase{"AddMagicExpOne", "AddMagicExp", "Water,0", {}, {}, {}, 0, 0, 1, 1, 0},
        ActionCase{"AddMagicExpEmpty", "AddMagicExp", "", {}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"AddMagicExpBroken", "AddMagicExp", "Fire,100|Water", {}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"AddMagicExpNotANumber", "AddMagicExp", "Fire,lots", {}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"RobotTips", "RobotTips", "滴滴", {}, {}, {"滴滴"}, 0, 0, 0, 1, 0},
        ActionCase{"UnlockTwo", "Unlock", "Status,Diary", {}, {"Status", "Diary"}, {}, 0, 0, 0, 1, 0},
        ActionCase{"UnlockUnknownStillAppliesTheRest", "Unlock", "Magic,MiniGame", {}, {"Magic", "MiniGame"}, {}, 0, 0, 0, 1, 0},
        ActionCase{"AddRoleShi", "AddRoleShi", "诗音加入了", {}, {}, {"诗音加入了"}, 0, 0, 0, 2, 5},
        ActionCase{"AddRole", "AddRole", "3|小葵加入了|滴", {}, {}, {"小葵加入了|滴"}, 0, 0, 0, 2, 5},
        ActionCase{"AddRoleAlreadyThereOnlyTalks", "AddRole", "1|又见面了", {}, {}, {"又见面了"}, 0, 0, 0, 1, 0},
        ActionCase{"AddRoleNoIdDoesNothing", "AddRole", "小葵|加入了", {}, {}, {}, 0, 0, 0, 1, 0},
        ActionCase{"Unknown", "Dance", "x", {}, {}, {}, 0, 0, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the award text as the tables write it: both pairs added, in one save.
TEST_F(SegmentEngineTest, AddMagicExpAddsEachPairAndSaves) {
    Story(Segment(10001001, "", "", "DialogEnd", "", "AddMagicExp", "Fire,100|Water,50") + Segment(10001002, "", "", "Tips"));
    NewSlot();
    StartChapter();
    proc->doSegmentComplete(StoryBase(1, 10001, 10001001));
    archive->LoadPlayerInfo("小星");
    const FightData& fight = *archive->m_fight_data;
    EXPECT_EQ(fight.Element(FightElementType::Fire)->CurValue, 100);
    EXPECT_EQ(fight.Element(FightElementType::Water)->CurValue, 50);
    EXPECT_EQ(fight.Element(FightElementType::Water)->Unlocked, 1);
    EXPECT_EQ(archive->m_story_model->StoryGoing.Segment, 10001002);
}

// Guards the log lines of bad action data: a broken award is reported, an unknown action
// names the position, and neither stops the story.
TEST_F(SegmentEngineTest, BadActionDataIsLoggedWithThePosition) {
    Story(Segment(10001001, "", "", "DialogEnd", "", "Dance", "x") + Segment(10001002, "", "", "DialogEnd", "", "AddMagicExp", "Fire;1") +
          Segment(10001003, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    LogCapture log;
    StartChapter();
    app->Step(4);
    EXPECT_EQ(Going(), 10001003);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "doSegmentComplete: invalid segment CompleteTriggerType volume=1 chapter=10001 segment=10001001"));
    EXPECT_TRUE(log.Contains("AddMagicExp 'Fire;1' at volume=1 chapter=10001 segment=10001002"));
}

// Guards the unrecognised trigger and condition: warned in every frame, never advancing.
TEST_F(SegmentEngineTest, UnknownTriggerAndConditionWarnEveryFrame) {
    Story(Segment(10001001, "Sing", "", "DialogEnd") + Segment(10002001, "", "", "Later"));
    NewSlot();
    EnterMainScene();
    LogCapture log;
    StartChapter();
    app->Step(5);
    EXPECT_EQ(Going(), 10001001);
    EXPECT_FALSE(proc->HasSegmentTrigger());
    EXPECT_EQ(log.Count(LogLevel::Warning, "doSegmentTrigger: invalid segment TriggerType 10001001"), 5);

    StoryModel().DoChapter(StoryBase(1, 10002, 10002001));
    log.Clear();
    app->Step(4);
    EXPECT_EQ(Going(), 10002001);
    EXPECT_GE(log.Count(LogLevel::Warning, "isSegmentComplete: invalid segment CompleteConditionType 10002001"), 3);
}

// Guards chapter and volume completion: the last chapter of a volume gives the chapter
// completion and one frame later the volume completion, both with the last segment's position.
TEST_F(SegmentEngineTest, LastChapterOfAVolumeCompletesTheVolumeAFrameLater) {
    Story(Segment(10002001, "", "", "DialogEnd") + Segment(10003001, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    StoryModel().StoryUnlocked = StoryBase(1, 10002, 10002001);
    StoryModel().DoChapter(StoryBase(1, 10002, 10002001));
    app->Step(2);  // trigger, completion: ChapterComplateEvent fired
    EXPECT_EQ(Going(), 10002001);
    app->Step();   // chapter completed; VolumeComplateEvent fired
    EXPECT_EQ(StoryModel().StoryGoing, StoryBase(0, 0, 0));
    EXPECT_EQ(StoryModel().StoryComplete, StoryBase(1, 10002, 10002001));
    EXPECT_EQ(StoryModel().StoryUnlocked, StoryBase(1, 10002, 10002001)) << "the volume must not be unlocked before its event";
    app->Step();   // volume completed
    EXPECT_EQ(StoryModel().StoryComplete, StoryBase(1, 10002, 10002001));
    EXPECT_EQ(StoryModel().StoryUnlocked.Volume, 2);
    EXPECT_EQ(StoryModel().StoryUnlocked.Chapter, 10003);
    archive->LoadPlayerInfo("小星");
    EXPECT_EQ(archive->m_story_model->StoryUnlocked.Chapter, 10003) << "the completion was not saved";
}

// Guards the level-up report: one tip per frame, each naming the element that rose.
TEST_F(SegmentEngineTest, OneLevelUpTipPerFrame) {
    Story(Segment(10001001, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    archive->AddFightExp("Fire", 11);
    archive->AddFightExp("Water", 11);
    const std::uint64_t first = Frame() + 1;
    app->Step(3);
    ASSERT_EQ(Probe().tips, (std::vector<std::string>{"火魔力等级提升，当前等级：Lv.2", "水魔力等级提升，当前等级：Lv.2"}));
    EXPECT_EQ(Probe().tipFrames, (std::vector<std::uint64_t>{first, first + 1}));
    EXPECT_EQ(archive->m_fight_data->Element(FightElementType::Water)->Level, 2);
}

// Guards the quiet while a dialogue plays: no level-up tip until the first frame after it ended.
TEST_F(SegmentEngineTest, NoLevelUpTipWhileADialoguePlays) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001002, "", "", "Tips"),
          Dialog({101, "蓝汐", "火苗在跳。", "", 0}));
    NewSlot();
    EnterMainScene();
    StartChapter();
    app->Step();
    ASSERT_TRUE(proc->IsInStory());
    archive->AddFightExp("Fire", 11);
    PlayOneLineDialogue();
    EXPECT_TRUE(Probe().tips.empty());
    app->Step();  // the dialogue ends in this frame
    EXPECT_TRUE(Probe().tips.empty());
    const std::uint64_t after = Frame() + 1;
    app->Step();
    ASSERT_EQ(Probe().tips, std::vector<std::string>{"火魔力等级提升，当前等级：Lv.2"});
    EXPECT_EQ(Probe().tipFrames[0], after);
}

// Guards the heroine's news: a rise during a dialogue is told on the menu once the
// dialogue is over, naming her and her new title, next to a magic rise that names its element.
TEST_F(SegmentEngineTest, AHeroinesRiseIsToldAfterTheDialogue) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001002, "", "", "Tips"),
          Dialog({101, "蓝汐", "谢谢你。", "", 0, "", "", "", "", "AddLove:1:+12"}));
    NewSlot();
    EnterMainScene();
    StartChapter();
    app->Step();
    archive->AddFightExp("Ice", 11);
    PlayOneLineDialogue();
    app->Step();  // the dialogue ends, and her affection rises as the line is left
    EXPECT_EQ(archive->GetRoleDataById(1)->LoveLevel, 1);
    EXPECT_TRUE(Probe().tips.empty()) << "news told under the dialogue";
    app->Step(3);
    EXPECT_EQ(Probe().tips, (std::vector<std::string>{"冰魔力等级提升，当前等级：Lv.2", "蓝汐对你的好感提升了：熟人"}));
}

// Guards the wait for the main menu: a chapter resumed on entry does not open its dialogue
// before the menu, where the menu would cover it and hide it for good.
TEST_F(SegmentEngineTest, ResumedDialogueOpensAboveTheMainMenu) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101), Dialog({101, "蓝汐", "又见面了。", "", 0}));
    NewSlot();
    StartChapter();
    engine->procedures.Start<ProcedureMainScene>();
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return HasForm(UIFormId::StoryUI); }));
    ASSERT_TRUE(proc->MainMenu());
    UIGroup* group = ui->GetUIGroup("Default");
    ASSERT_NE(group->CurrentUIForm(), nullptr);
    EXPECT_EQ(group->CurrentUIForm()->Logic(), Form(UIFormId::StoryUI)) << "the dialogue is not the top form";
    EXPECT_TRUE(Form(UIFormId::StoryUI)->Visible());
}

// Guards a visit that ends while a dialogue plays: the scene switch closes the dialogue
// without its end, so the next visit must play the segment again instead of waiting forever.
TEST_F(SegmentEngineTest, DialogueCutOffByLeavingPlaysAgainNextVisit) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001002, "", "", "Tips"),
          Dialog({101, "蓝汐", "等等我！", "", 0}));
    NewSlot();
    EnterMainScene();
    StartChapter();
    app->Step();
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return HasForm(UIFormId::StoryUI); }));
    // What a scene switch does: leave, close every form, and later enter again.
    proc->OnLeave(engine->procedures, false);
    EXPECT_FALSE(proc->IsInStory());
    ui->CloseAllLoadingUIForms();
    ui->CloseAllLoadedUIForms();
    app->Step();
    engine->procedures.Start<ProcedureMainScene>();
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return proc->MainMenu() != nullptr; }));
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return HasForm(UIFormId::StoryUI); })) << "the segment was not played again";
    EXPECT_EQ(Form<StoryUILogic>(UIFormId::StoryUI)->CurrentDialogId(), 101);
    EXPECT_EQ(Going(), 10001001);
}

// Guards the forms of the visit: the diary and the chapter selection open with the menu and
// close as soon as it is up; a missing one is warned about.
TEST_F(SegmentEngineTest, EntryClosesTheDiaryAndChapterSelectionOnceTheMenuIsUp) {
    Story(Segment(10001001, "", "", "Tips"));
    NewSlot();
    fs::remove(root / "Assets/Res/UI/UIForms/DiaryUI.json");
    LogCapture log;
    EnterMainScene();
    app->Step();
    EXPECT_TRUE(HasForm(UIFormId::MainUI));
    EXPECT_FALSE(HasForm(UIFormId::StoryChoiceUI));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "日记ui为空"));
    EXPECT_FALSE(log.Has(LogLevel::Warning, "l_StoryChoiceUI ui为空"));
}

struct MiniGameCase {
    const char* name;
    const char* game;
    int nextScene;
    bool error;
};
void PrintTo(const MiniGameCase& c, std::ostream* os) { *os << c.name; }
struct MiniGameStartTest : SegmentEngineTest, ::testing::WithParamInterface<MiniGameCase> {};

// Guards the mini-game switch: the scene id for each game, and an unknown name logged
// with the scene id left as it was.
TEST_P(MiniGameStartTest, SetsTheNextScene) {
    const MiniGameCase& c = GetParam();
    Story(Segment(10001001, "", "", "Tips"));
    NewSlot();
    EnterMainScene();
    engine->procedures.SetData("NextSceneId", 1);
    LogCapture log;
    GameEntry::Event().Fire<MiniGameStartEvent>(nullptr, std::string(c.game));
    app->Step();
    EXPECT_EQ(engine->procedures.GetData("NextSceneId"), c.nextScene);
    EXPECT_EQ(log.Has(LogLevel::Error, fmt::format("没有此小游戏 {0}", c.game)), c.error);
}

INSTANTIATE_TEST_SUITE_P(Games, MiniGameStartTest,
                         ::testing::Values(MiniGameCase{"LinkGame", "LinkGame", 3, false},
                                           MiniGameCase{"BubbleGame", "BubbleGame", 4, false},
                                           MiniGameCase{"Unknown", "Chess", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the way back to the save slots: scene 5, and the next save starts its segment
// with the trigger instead of this save's half-done completion check.
TEST_F(SegmentEngineTest, ArchiveReturnClearsTheSegmentState) {
    Story(Segment(10001001, "", "", "GameCompleteOnce"));
    NewSlot();
    EnterMainScene();
    StartChapter();
    app->Step();
    ASSERT_TRUE(proc->HasSegmentTrigger());
    // Seen right after the procedure's own handler, before anything else runs.
    bool triggerAfterReturn = true;
    engine->events.On<ArchiveReturnEvent>([&](const void*, const ArchiveReturnEvent&) { triggerAfterReturn = proc->HasSegmentTrigger(); });
    GameEntry::Event().Fire<ArchiveReturnEvent>(nullptr);
    app->Step();
    EXPECT_EQ(engine->procedures.GetData("NextSceneId"), 5);
    EXPECT_FALSE(triggerAfterReturn);
}

// Guards against a dialogue form that fails to load freezing the story: the failure is
// logged, level-ups go on being reported, and the segment is played again a moment
// later, once the form can load.
TEST_F(SegmentEngineTest, ADialogueFormThatFailsToLoadIsAskedForAgain) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001002, "", "", "Tips"),
          Dialog({101, "蓝汐", "你好呀。", "", 0}));
    NewSlot();
    EnterMainScene();
    const fs::path layout = root / "Assets/Res/UI/UIForms/StoryUI.json";
    const fs::path aside = root / "StoryUI.json.aside";
    fs::rename(layout, aside);
    LogCapture log;
    StartChapter();
    app->Step();
    EXPECT_TRUE(proc->IsInStory());
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return !proc->IsInStory(); })) << "the failure left the story stopped";
    EXPECT_TRUE(log.Contains("StoryUI did not open"));
    EXPECT_FALSE(proc->HasSegmentTrigger());

    archive->AddFightExp("Fire", 50);  // level 1 and 2 of the fixture's table
    app->Step(3);
    EXPECT_FALSE(Probe().tips.empty()) << "level-ups are still reported";

    app->StepSeconds(ProcedureMainScene::kRetrySeconds + 0.5f);
    EXPECT_GE(static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                             [](const LogEntry& e) { return e.message.rfind("StoryUI did not open", 0) == 0; })),
              2)
        << "the dialogue was not asked for again";

    fs::rename(aside, layout);
    ASSERT_TRUE(app->UpdateUntil(180, [&] { return Form<StoryUILogic>(UIFormId::StoryUI) != nullptr; }));
    PlayOneLineDialogue();
    ASSERT_TRUE(app->UpdateUntil(10, [&] { return Going() == 10001002; }));
}


// Guards against a new player left before an empty screen when the opening's dialogue form
// fails to load: the failure is logged, the form is asked for again, and once it loads the
// opening plays and leads on to the main scene.
TEST_F(SegmentEngineTest, AnOpeningDialogueFormThatFailsToLoadIsAskedForAgain) {
    Story(Segment(10000001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001001, "", "", "Tips"),
          Dialog({101, "蓝汐", "欢迎来到星辉。", "", 0}));
    NewSlot();
    StoryModel().StoryGoing = StoryBase(0, 10000, 10000001);  // what picking a new slot sets
    const fs::path layout = root / "Assets/Res/UI/UIForms/StoryUI.json";
    const fs::path aside = root / "StoryUI.json.aside";
    fs::rename(layout, aside);
    LogCapture log;
    engine->procedures.Add(std::make_unique<ProcedureStory>());
    engine->procedures.Start<ProcedureStory>();
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return log.Contains("StoryUI did not open"); }));
    app->StepSeconds(ProcedureStory::kRetrySeconds + 0.5f);
    EXPECT_GE(static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                             [](const LogEntry& e) { return e.message.rfind("StoryUI did not open", 0) == 0; })),
              2)
        << "the opening was not asked for again";
    fs::rename(aside, layout);
    ASSERT_TRUE(app->UpdateUntil(180, [&] { return Form<StoryUILogic>(UIFormId::StoryUI) != nullptr; }));
    PlayOneLineDialogue();
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>(); }));
}

} // namespace
} // namespace hs::test
