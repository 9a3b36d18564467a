// The main menu: locks and unlocks, the tip banner, the top card and the buttons, in the
// real main scene (the procedure opens the menu with itself) and through the pointer.
#include "main_screens_fixture.h"

#include "player/MonoComponent.h"
#include "shell/RobotUIParams.h"
#include "ui/MainUILogic.h"
#include "ui/RobotUILogic.h"

#include <ostream>

namespace hs::test::screens_main {
namespace {

constexpr const char* kStatusTip = "状态功能已解锁，在这里可以查看自己的修炼情况和角色关系。";
constexpr const char* kDiaryTip = "日记功能已解锁，经历过的事情都会记录在这里。";
constexpr const char* kMiniGameTip = "历练功能已解锁，可以在这里提升魔力经验，从而提升等级。";

struct MainMenuTest : MainScreensTest {
    MainUILogic* menu = nullptr;

    // Enters the main scene with the current save and waits for the menu.
    void EnterMainScene() {
        engine->procedures.Start<ProcedureMainScene>();
        ASSERT_TRUE(app->UpdateUntil(40, [&] { return MainProcedure()->MainMenu() != nullptr; }))
            << "main menu never opened";
        app->Step(2);  // the pre-opened forms are closed
        menu = Form<MainUILogic>(UIFormId::MainUI);
        ASSERT_NE(menu, nullptr);
    }
    void CloseMenu() {
        menu->Close();
        app->Step(2);
        ASSERT_FALSE(HasForm(UIFormId::MainUI));
    }
    void ReopenMenu() {
        menu = OpenAndWait<MainUILogic>(UIFormId::MainUI, MainProcedure());
        ASSERT_NE(menu, nullptr);
    }
    static bool Locked(Button* b) {
        GameObject* lock = b->gameObject().Find("LockedImage");
        return !b->IsInteractable() && lock && lock->ActiveSelf() && lock->GetComponent<Image>()->Alpha() >= 0.99f;
    }
    static bool Unlocked(Button* b) {
        GameObject* lock = b->gameObject().Find("LockedImage");
        return b->IsInteractable() && lock && !lock->ActiveSelf();
    }
    std::string Banner() const { return menu->TipsText() ? menu->TipsText()->Text() : "<none>"; }
    bool BannerShown() const { return menu->TipsImage() && menu->TipsImage()->ActiveSelf(); }
};

// Guards against a new save showing its lockable functions usable, or a locked button
// still answering the pointer.
TEST_F(MainMenuTest, NewSaveShowsTheThreeFunctionsLockedAndTheirButtonsDoNothing) {
    NewSlot();
    EnterMainScene();
    EXPECT_TRUE(Locked(menu->DiaryBtn()));
    EXPECT_TRUE(Locked(menu->MiniGameBtn()));
    EXPECT_TRUE(Locked(menu->MyStatusBtn()));
    EXPECT_TRUE(menu->MainPlotBtn()->IsInteractable());
    EXPECT_TRUE(menu->RolesBtn()->IsInteractable());
    EXPECT_FALSE(BannerShown());

    const int opens = Played("ui_open");
    Click(menu->DiaryBtn());
    Click(menu->MyStatusBtn());
    app->Step(5);
    EXPECT_FALSE(HasForm(UIFormId::DiaryUI));
    EXPECT_FALSE(HasForm(UIFormId::MyStatusUI));
    EXPECT_EQ(Played("ui_open"), opens);
}

struct UnlockCase {
    const char* label;
    const char* name;
    Button* (MainUILogic::*button)() const;
    const char* tip;
    const char* flag;
    UIFormId opens;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.label; }

struct UnlockFunctionTest : MainMenuTest, ::testing::WithParamInterface<UnlockCase> {};

// Guards against an unlock that leaves the button dead, shows no tip, forgets the flag
// in the save, or touches the other locked buttons.
TEST_P(UnlockFunctionTest, UnlocksItsButtonAtOnceQueuesItsTipAndSavesTheFlag) {
    const UnlockCase& c = GetParam();
    NewSlot();
    EnterMainScene();
    Button* button = (menu->*c.button)();
    menu->UnlockFunction(c.name);

    EXPECT_TRUE(button->IsInteractable());
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Banner(), c.tip);
    EXPECT_TRUE(SavedSlot()["GuideData"][c.flag].get<bool>());
    int stillLocked = 0;
    for (Button* b : {menu->DiaryBtn(), menu->MiniGameBtn(), menu->MyStatusBtn()})
        if (b != button) stillLocked += Locked(b);
    EXPECT_EQ(stillLocked, 2);

    // The lock picture fades out over 3 seconds, then goes.
    GameObject* lock = button->gameObject().Find("LockedImage");
    app->StepSeconds(1.5f);
    EXPECT_TRUE(lock->ActiveSelf());
    const float midway = lock->GetComponent<Image>()->Alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    app->StepSeconds(1.7f);
    EXPECT_FALSE(lock->ActiveSelf());

    Click(button);
    EXPECT_TRUE(WaitForForm(c.opens));
}

INSTANTIATE_TEST_SUITE_P(Names, UnlockFunctionTest,
    ::testing::Values(UnlockCase{"Status", "Status", &MainUILogic::MyStatusBtn, kStatusTip, "StatusUnlock", UIFormId::MyStatusUI},
                      UnlockCase{"Diary", "Diary", &MainUILogic::DiaryBtn, kDiaryTip, "DiaryUnlock", UIFormId::DiaryUI},
                      UnlockCase{"MiniGame", "MiniGame", &MainUILogic::MiniGameBtn, kMiniGameTip, "MiniGameUnlock",
                                 UIFormId::MiniGameUI}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against an unknown function name being taken for one, or skipping the save.
TEST_F(MainMenuTest, UnknownFunctionNameIsLoggedAndTheSaveStillHappens) {
    NewSlot();
    EnterMainScene();
    Player().TotalLovePoint = 42;  // changed without a save of its own
    LogCapture log;
    menu->UnlockFunction("Battle");
    EXPECT_TRUE(log.Has(LogLevel::Error, "解锁功能名不存在 Battle"));
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(menu->TipsQueue().empty());
    const auto saved = SavedSlot();
    EXPECT_EQ(saved["TotalLovePoint"].get<int>(), 42);
    EXPECT_FALSE(saved["GuideData"]["StatusUnlock"].get<bool>());
    EXPECT_FALSE(saved["GuideData"]["DiaryUnlock"].get<bool>());
    EXPECT_FALSE(saved["GuideData"]["MiniGameUnlock"].get<bool>());
}

// Guards against the segment engine's "Unlock" reaching the menu in another order or
// with one tip for both names.
TEST_F(MainMenuTest, StoryUnlockOfTwoFunctionsUnlocksBothWithTheirTipsInOrder) {
    AddRows<DRStorySegment>("\t10001001\t\t段\t0\t\t\t\t\t\tDialogEnd\t\tUnlock\tStatus,Diary\t日记\n",
                          "StorySegment.txt");
    NewSlot();
    EnterMainScene();
    Player().StoryData.StoryGoing = StoryBase(1, 10001, 10001001);
    ASSERT_TRUE(app->UpdateUntil(10, [&] { return menu->MyStatusBtn()->IsInteractable(); }));
    EXPECT_TRUE(menu->DiaryBtn()->IsInteractable());
    EXPECT_EQ(Banner(), kStatusTip);
    ASSERT_EQ(menu->TipsQueue().size(), 1u);
    EXPECT_EQ(menu->TipsQueue().front(), kDiaryTip);
    EXPECT_FALSE(menu->MiniGameBtn()->IsInteractable());
}

// Guards against tips overwriting each other, showing for the wrong time, or the banner
// staying up after the last one.
TEST_F(MainMenuTest, TwoTipsShowOneAfterTheOtherForAboutTwoAndAHalfSecondsEach) {
    NewSlot();
    EnterMainScene();
    menu->UnlockFunction("Status");
    menu->UnlockFunction("MiniGame");
    EXPECT_EQ(Banner(), kStatusTip);

    app->StepSeconds(0.5f);
    const float fadingIn = menu->TipsBackground()->Alpha();
    EXPECT_GT(fadingIn, 0.3f);
    EXPECT_LT(fadingIn, 0.7f);
    app->StepSeconds(0.8f);  // 1.3 s: held at full
    EXPECT_GE(menu->TipsBackground()->Alpha(), 0.99f);
    app->StepSeconds(1.0f);  // 2.3 s: fading out, same tip
    EXPECT_EQ(Banner(), kStatusTip);
    EXPECT_LT(menu->TipsBackground()->Alpha(), 0.5f);
    app->StepSeconds(0.4f);  // 2.7 s: the second tip
    EXPECT_EQ(Banner(), kMiniGameTip);
    EXPECT_TRUE(menu->IsShowTips());
    app->StepSeconds(2.0f);  // 4.7 s
    EXPECT_TRUE(BannerShown());
    app->StepSeconds(0.6f);  // 5.3 s: both done
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(menu->IsShowTips());
}

// Guards against a tip queued during a fade restarting the banner or running a second
// routine beside the first.
TEST_F(MainMenuTest, TipQueuedWhileAnotherFadesInWaitsForItToFadeOut) {
    NewSlot();
    EnterMainScene();
    menu->ShowTips("第一条");
    app->StepSeconds(0.3f);
    const float before = menu->TipsBackground()->Alpha();
    const std::size_t routines = engine->routines.Count();
    menu->ShowTips("第二条");
    EXPECT_EQ(engine->routines.Count(), routines);
    app->Step();
    EXPECT_GT(menu->TipsBackground()->Alpha(), before);
    EXPECT_EQ(Banner(), "第一条");
    app->StepSeconds(2.0f);  // 2.3 s after the first
    EXPECT_EQ(Banner(), "第一条");
    app->StepSeconds(0.4f);
    EXPECT_EQ(Banner(), "第二条");
}

// Guards against the tip routine following a form object that has gone, and against a
// tip playing out unseen while the menu is closed: it waits and plays on the next opening.
TEST_F(MainMenuTest, TipRoutineOutlivesTheMenuClosingAndStopsWhenItsObjectIsDestroyed) {
    NewSlot();
    EnterMainScene();
    menu->ShowTips("关闭后继续");
    CloseMenu();
    app->StepSeconds(3.0f);
    EXPECT_TRUE(menu->IsShowTips()) << "the tip must wait for the menu, not play in the pool";
    EXPECT_FALSE(BannerShown());

    ReopenMenu();
    app->StepSeconds(0.5f);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Banner(), "关闭后继续");
    app->StepSeconds(3.0f);
    EXPECT_FALSE(menu->IsShowTips());
    menu->ShowTips("一");
    menu->ShowTips("二");
    engine->world.Destroy(&menu->gameObject());
    menu = nullptr;
    app->StepSeconds(6.0f);  // would touch the destroyed banner every frame
    SUCCEED();
}

// Guards against the love points or the main heroine's affection going stale while the
// menu is open: a rise with its new title shows on the card at once.
TEST_F(MainMenuTest, LovePointsAndAffectionFollowTheSaveWhileOpen) {
    NewSlot();
    archive->AddLove(1, 7);
    EnterMainScene();
    const TopLoveInfo& top = menu->TopInfo();
    EXPECT_EQ(TextOf(top.m_RoleName), "蓝汐");
    EXPECT_EQ(TextOf(top.m_RoleLaveValue), "好感度：7/10\u3000初识");
    EXPECT_EQ(TextOf(top.m_TotalLovePoint), "0");

    archive->AddRole(2);
    archive->AddLove(1, 8);  // level 1: 5 of 20, and a love point
    app->Step();
    EXPECT_EQ(TextOf(top.m_TotalLovePoint), "6");
    EXPECT_EQ(TextOf(top.m_RoleLaveValue), "好感度：5/20\u3000朋友");

    CloseMenu();
    ReopenMenu();
    EXPECT_EQ(TextOf(menu->TopInfo().m_RoleLaveValue), "好感度：5/20\u3000朋友");
}

// Guards against the menu filling its top card for someone who did not open it.
TEST_F(MainMenuTest, OpenedWithoutTheProcedureWarnsAndLeavesTheTopCardEmpty) {
    NewSlot();
    LogCapture log;
    menu = OpenAndWait<MainUILogic>(UIFormId::MainUI);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "ProcedureMainScene is invalid when open MainUI."));
    EXPECT_EQ(menu->ProcedureMain(), nullptr);
    EXPECT_EQ(TextOf(menu->TopInfo().m_RoleName), "");
    EXPECT_TRUE(Locked(menu->DiaryBtn()));  // the locks come first
}

// Guards against the change button doing anything but explaining it is not open yet.
TEST_F(MainMenuTest, ChangeButtonAnswersWithTheOneButtonDialog) {
    NewSlot();
    EnterMainScene();
    const int opens = Played("ui_open");
    Click(menu->TopInfo().m_ChangeBtn);
    ASSERT_TRUE(WaitForForm(UIFormId::DialogForm));
    auto* dialog = Form<DialogForm>(UIFormId::DialogForm);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DialogMode(), 1);
    EXPECT_EQ(TextOf(dialog->TitleText()), "提示");
    EXPECT_EQ(TextOf(dialog->MessageText()), "通关第一卷后开启切换功能。");
    SettleSounds();
    EXPECT_EQ(Played("ui_open"), opens + 1);
}

struct ButtonCase {
    const char* label;
    Button* (MainUILogic::*button)() const;
    UIFormId opens;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.label; }

struct MenuButtonTest : MainMenuTest, ::testing::WithParamInterface<ButtonCase> {};

// Guards against a button opening the wrong screen or opening it silently.
TEST_P(MenuButtonTest, OpensItsScreenAndPlaysTheOpenSound) {
    const ButtonCase& c = GetParam();
    PlayerInfo& p = NewSlot();
    p.GuideData.DiaryUnlock = p.GuideData.MiniGameUnlock = p.GuideData.StatusUnlock = true;
    EnterMainScene();
    const int opens = Played("ui_open");
    Click((menu->*c.button)());
    ASSERT_TRUE(WaitForForm(c.opens));
    SettleSounds();
    EXPECT_EQ(Played("ui_open"), opens + 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuButtonTest,
    ::testing::Values(ButtonCase{"MainPlot", &MainUILogic::MainPlotBtn, UIFormId::StoryChoiceUI},
                      ButtonCase{"Diary", &MainUILogic::DiaryBtn, UIFormId::DiaryUI},
                      ButtonCase{"MiniGame", &MainUILogic::MiniGameBtn, UIFormId::MiniGameUI},
                      ButtonCase{"Setting", &MainUILogic::SettingBtn, UIFormId::SettingUI},
                      ButtonCase{"MyStatus", &MainUILogic::MyStatusBtn, UIFormId::MyStatusUI},
                      ButtonCase{"Roles", &MainUILogic::RolesBtn, UIFormId::RolesUI},
                      ButtonCase{"Robot", &MainUILogic::LeftDownBtn, UIFormId::RobotUI}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against the robot button's panel opening without its hint.
TEST_F(MainMenuTest, RobotButtonOpensTheRobotWithTheMainStoryHint) {
    NewSlot();
    EnterMainScene();
    Click(menu->LeftDownBtn());
    ASSERT_TRUE(WaitForForm(UIFormId::RobotUI));
    auto* robot = Form<RobotUILogic>(UIFormId::RobotUI);
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(TextOf(robot->TipsText()), "去按照你的主线前进吧！");
}

// Guards against a pooled menu showing the locks of the save it showed before: a save
// whose functions are unlocked must find them usable, and a locked save must see its
// lock pictures even after an unlock fade emptied them.
TEST_F(MainMenuTest, PooledMenuShowsTheLocksOfTheSaveItOpensFor) {
    NewSlot("甲");
    EnterMainScene();
    MainUILogic* first = menu;
    ASSERT_TRUE(Locked(menu->DiaryBtn()));
    CloseMenu();

    PlayerInfo& b = NewSlot("乙");
    b.GuideData.DiaryUnlock = b.GuideData.MiniGameUnlock = b.GuideData.StatusUnlock = true;
    ReopenMenu();
    ASSERT_EQ(menu, first) << "the test needs the pooled instance";
    EXPECT_TRUE(Unlocked(menu->DiaryBtn()));
    EXPECT_TRUE(Unlocked(menu->MiniGameBtn()));
    EXPECT_TRUE(Unlocked(menu->MyStatusBtn()));
    CloseMenu();

    NewSlot("丙");
    ReopenMenu();
    menu->UnlockFunction("Diary");
    app->StepSeconds(3.5f);  // the fade leaves the lock transparent and hidden
    CloseMenu();
    NewSlot("丁");
    ReopenMenu();
    EXPECT_TRUE(Locked(menu->DiaryBtn()));
    // The unlock's flash toward 255 would wash out the locked tint.
    EXPECT_EQ(menu->DiaryBtn()->gameObject().GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
}

// Guards against a lockable button without its pictures crashing or locking its look.
TEST_F(MainMenuTest, LockableButtonWithoutLockPictureLogsAndStillChangesItsInput) {
    nlohmann::json layout = nlohmann::json::parse(test::ReadFile(test::Shipped() / "Res/UI/UIForms/MainUI.json"));
    for (auto& part : layout["children"])
        if (part["name"] == "Bottom")
            for (auto& group : part["children"])
                if (group["name"] == "Tiles")
                    for (auto& tile : group["children"])
                        if (tile["name"] == "DiaryBtn") tile.erase("children");
    Layout("MainUI", layout.dump());

    NewSlot();
    LogCapture log;
    EnterMainScene();
    EXPECT_EQ(log.Count(LogLevel::Error, "btn no image"), 1);
    EXPECT_FALSE(menu->DiaryBtn()->IsInteractable());
    menu->UnlockFunction("Diary");
    EXPECT_EQ(log.Count(LogLevel::Error, "btn no image"), 2);
    EXPECT_TRUE(menu->DiaryBtn()->IsInteractable());
    EXPECT_EQ(Banner(), kDiaryTip);
}

} // namespace
} // namespace hs::test::screens_main
