// The settings screen: both leaving actions ask first, quitting writes the save once
// more before the game ends, going back closes the screen and asks for the slot list.
#include "login_fixture.h"

#include "shell/GameEvents.h"
#include "ui/SettingUILogic.h"

using namespace hs;
using namespace hs::test::meta;

namespace {

struct SettingsScreen : MetaScreensTest {
    SettingUILogic* form = nullptr;
    int returns = 0;
    void SetUp() override {
        MetaScreensTest::SetUp();
        archive->LoadPlayerInfo("小星");
        engine->events.On<ArchiveReturnEvent>([this](const void*, const ArchiveReturnEvent&) { ++returns; });
        form = Open<SettingUILogic>(UIFormId::SettingUI);
        ASSERT_NE(form, nullptr);
    }
    DialogForm* Ask(Button* button) {
        Click(button);
        WaitFor(UIFormId::DialogForm);
        app->Step();
        return Form<DialogForm>(UIFormId::DialogForm);
    }
};

} // namespace

// Guards against quitting without writing the current model, or without asking first.
TEST_F(SettingsScreen, ConfirmingExitWritesTheSaveThenEndsTheGame) {
    archive->m_player_model->TotalLovePoint = 77;  // changed in memory only
    ASSERT_EQ(test::ReadFile(DataFile("小星.json")).find("\"TotalLovePoint\":77"), std::string::npos);
    DialogForm* dialog = Ask(form->ExitButton());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DialogMode(), 2);
    EXPECT_EQ(dialog->TitleText()->Text(), "提示");
    EXPECT_EQ(dialog->MessageText()->Text(), "确定要退出游戏吗？");
    EXPECT_FALSE(engine->ShutdownRequested());

    Click(DialogButton(2, "ConfirmButton"));
    EXPECT_NE(test::ReadFile(DataFile("小星.json")).find("\"TotalLovePoint\":77"), std::string::npos);
    EXPECT_TRUE(engine->ShutdownRequested());
}

// Guards against a cancelled dialog doing anything but closing itself.
TEST_F(SettingsScreen, CancellingEitherDialogLeavesEverythingAsItWas) {
    for (Button* button : {form->ExitButton(), form->ReturnButton()}) {
        ASSERT_NE(Ask(button), nullptr);
        Click(DialogButton(2, "CancelButton"));
        app->Step();
        EXPECT_FALSE(HasForm(UIFormId::DialogForm));
        EXPECT_TRUE(HasForm(UIFormId::SettingUI));
    }
    EXPECT_FALSE(engine->ShutdownRequested());
    EXPECT_EQ(returns, 0);
}

// Guards against going back without closing the screen, or closing it without asking
// for the slot list.
TEST_F(SettingsScreen, ConfirmingReturnAsksForTheSlotListAndCloses) {
    DialogForm* dialog = Ask(form->ReturnButton());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->MessageText()->Text(), "确定要重新选择存档吗？");
    Click(DialogButton(2, "ConfirmButton"));
    EXPECT_FALSE(HasForm(UIFormId::SettingUI));
    app->Step();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(engine->ShutdownRequested());
}

// Guards against the close button asking anything or playing the wrong sound.
TEST_F(SettingsScreen, CloseClosesAtOnce) {
    Click(form->CloseButton());
    EXPECT_FALSE(HasForm(UIFormId::SettingUI));
    EXPECT_FALSE(HasForm(UIFormId::DialogForm));
    app->Step();
    EXPECT_EQ(Played("ui_close"), 1);
}
