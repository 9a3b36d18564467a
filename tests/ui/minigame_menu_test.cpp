// The mini-game menu and the robot tips panel, through the pointer.
#include "main_screens_fixture.h"

#include "shell/GameEvents.h"
#include "shell/RobotUIParams.h"
#include "ui/MiniGameUILogic.h"
#include "ui/RobotUILogic.h"

#include <ostream>

namespace hs::test::screens_main {
namespace {

struct MiniGameMenuTest : MainScreensTest {
    MiniGameUILogic* menu = nullptr;
    std::vector<std::pair<std::string, std::uint64_t>> started;  // name, frame delivered
    std::vector<bool> menuOpenWhenDelivered;
    SubscriptionId sub = 0;

    void SetUp() override {
        MainScreensTest::SetUp();
        NewSlot();
        sub = engine->events.On<MiniGameStartEvent>([this](const void*, const MiniGameStartEvent& e) {
            started.emplace_back(e.m_MiniGameName, engine->time.FrameCount());
            menuOpenWhenDelivered.push_back(HasForm(UIFormId::MiniGameUI));
        });
    }
    void OpenMenu() {
        menu = OpenAndWait<MiniGameUILogic>(UIFormId::MiniGameUI);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->FireGame(), nullptr);
        ASSERT_NE(menu->IceGame(), nullptr);
    }
    bool FireShown() const { return menu->FireGame()->IntroduceObj->ActiveSelf(); }
    bool IceShown() const { return menu->IceGame()->IntroduceObj->ActiveSelf(); }
};

// Guards against the menu remembering the last choice across openings, or a choice
// showing both introductions.
TEST_F(MiniGameMenuTest, ChoosingSwapsTheIntroductionsAndEveryOpeningStartsWithMatchThree) {
    OpenMenu();
    EXPECT_TRUE(FireShown());
    EXPECT_FALSE(IceShown());

    const int clicks = Played("ui_click");
    Click(menu->IceGame()->ChoiceBtn);
    EXPECT_FALSE(FireShown());
    EXPECT_TRUE(IceShown());
    Click(menu->FireGame()->ChoiceBtn);
    EXPECT_TRUE(FireShown());
    EXPECT_FALSE(IceShown());
    Click(menu->IceGame()->ChoiceBtn);
    SettleSounds();
    EXPECT_EQ(Played("ui_click"), clicks + 3);

    const int closes = Played("ui_close");
    Click(menu->CloseBtn());
    EXPECT_FALSE(HasForm(UIFormId::MiniGameUI));
    SettleSounds();
    EXPECT_EQ(Played("ui_close"), closes + 1);
    EXPECT_TRUE(started.empty());

    OpenMenu();
    EXPECT_TRUE(FireShown());
    EXPECT_FALSE(IceShown());
}

struct EnterCase {
    const char* label;
    bool chooseIceFirst;
    bool pressIce;
    const char* expected;
};
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.label; }

struct MiniGameEnterTest : MiniGameMenuTest, ::testing::WithParamInterface<EnterCase> {};

// Guards against the enter button starting the game whose introduction is shown instead
// of its own, and against the start reaching the procedure while the menu is still open.
TEST_P(MiniGameEnterTest, EnterStartsItsOwnGameAfterTheMenuHasClosed) {
    const EnterCase& c = GetParam();
    OpenMenu();
    if (c.chooseIceFirst) Click(menu->IceGame()->ChoiceBtn);
    SettleSounds();
    MiniGameBaseComponent* entry = c.pressIce ? menu->IceGame() : menu->FireGame();
    const int clicks = Played("ui_click");
    Click(entry->EnterBtn);
    EXPECT_FALSE(HasForm(UIFormId::MiniGameUI));
    app->Step(2);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, c.expected);
    EXPECT_FALSE(menuOpenWhenDelivered[0]);
    EXPECT_EQ(Played("ui_click"), clicks + 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, MiniGameEnterTest,
    ::testing::Values(EnterCase{"MatchThree", false, false, "LinkGame"},
                      EnterCase{"BubbleWhileMatchThreeShown", false, true, "BubbleGame"},
                      EnterCase{"MatchThreeWhileBubbleShown", true, false, "LinkGame"},
                      EnterCase{"Bubble", true, true, "BubbleGame"}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against the start being lost or doubled on the way to the main-scene procedure:
// the real procedure leaves the main scene for the chosen game's scene.
TEST_F(MiniGameMenuTest, MainSceneProcedureSwitchesToTheChosenGamesScene) {
    engine->procedures.Start<ProcedureMainScene>();
    ASSERT_TRUE(app->UpdateUntil(40, [&] { return MainProcedure()->MainMenu() != nullptr; }));
    OpenMenu();
    Click(menu->IceGame()->EnterBtn);
    app->Step(2);
    EXPECT_EQ(engine->procedures.GetData("NextSceneId"), 4);
    EXPECT_EQ(started.size(), 1u);
}

struct RobotTest : MainScreensTest {};

// Guards against the panel keeping the text of an earlier opening.
TEST_F(RobotTest, EveryOpeningShowsTheTextItWasOpenedWith) {
    auto* robot = OpenAndWait<RobotUILogic>(UIFormId::RobotUI, RobotUIParams("第一条提示"));
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(TextOf(robot->TipsText()), "第一条提示");

    const int closes = Played("ui_close");
    Click(robot->CloseBtn());
    EXPECT_FALSE(HasForm(UIFormId::RobotUI));
    SettleSounds();
    EXPECT_EQ(Played("ui_close"), closes + 1);

    auto* again = OpenAndWait<RobotUILogic>(UIFormId::RobotUI, RobotUIParams("第二条提示"));
    ASSERT_EQ(again, robot);  // the pooled panel
    EXPECT_EQ(TextOf(again->TipsText()), "第二条提示");
}

// Guards against an opening without its text showing the previous text or crashing.
TEST_F(RobotTest, OpenedWithoutParamsWarnsAndShowsTheGeneralHint) {
    auto* robot = OpenAndWait<RobotUILogic>(UIFormId::RobotUI, RobotUIParams("旧的提示"));
    ASSERT_NE(robot, nullptr);
    robot->Close();
    app->Step(2);
    LogCapture log;
    robot = OpenAndWait<RobotUILogic>(UIFormId::RobotUI, std::string("不是参数"));
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "RobotUIParams is invalid when open RobotUI."));
    EXPECT_EQ(TextOf(robot->TipsText()), RobotUILogic::DefaultTips);
}

} // namespace
} // namespace hs::test::screens_main
