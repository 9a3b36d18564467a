// The login screen and the way from it to a chosen save slot, through the real pointer
// routing: enter, add a slot by typing its name, pick it.
#include "login_fixture.h"

#include "platform/ui/input_field.h"
#include "ui/ArchiveCreateUILogic.h"
#include "ui/ArchiveSlot.h"
#include "ui/ArchiveUILogic.h"
#include "ui/LoginUILogic.h"

using namespace hs;
using namespace hs::test::meta;

namespace {

struct LoginScreen : MetaScreensTest {
    ProcedureLogin* login = nullptr;
    void SetUp() override {
        MetaScreensTest::SetUp();
        login = engine->procedures.Get<ProcedureLogin>();
        ASSERT_NE(login, nullptr);
    }
    LoginUILogic* EnterLoginScene() {
        engine->procedures.Start<ProcedureLogin>();
        app->UpdateUntil(30, [&] { return HasForm(UIFormId::LoginUI) || HasForm(UIFormId::ArchiveUI); });
        app->Step();
        return Form<LoginUILogic>(UIFormId::LoginUI);
    }
};

} // namespace

// Guards against the enter button not opening the list, not telling the procedure, or
// closing the login screen under the list.
TEST_F(LoginScreen, EnterOpensTheListAndMarksThePlayerLoggedIn) {
    LoginUILogic* form = EnterLoginScene();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Procedure(), login);
    EXPECT_FALSE(login->m_logined);

    Click(form->EnterButton());
    ASSERT_TRUE(WaitFor(UIFormId::ArchiveUI));
    EXPECT_TRUE(login->m_logined);
    EXPECT_EQ(Played("ui_click"), 1);
    EXPECT_TRUE(HasForm(UIFormId::LoginUI)) << "the login screen stays open under the list";
    EXPECT_FALSE(log.Contains("ProcedureLogin is invalid"));
}

// Guards against a later visit to the login scene showing the login screen again.
TEST_F(LoginScreen, ALaterVisitOpensTheListDirectly) {
    login->m_logined = true;
    EnterLoginScene();
    EXPECT_TRUE(HasForm(UIFormId::ArchiveUI));
    EXPECT_FALSE(HasForm(UIFormId::LoginUI));
}

// Guards against a crash (or a silent pass) when the screen is opened without its procedure;
// the list still opens so the player is not stuck.
TEST_F(LoginScreen, OpenedWithoutTheProcedureLogsAndStillOpensTheList) {
    LoginUILogic* form = Open<LoginUILogic>(UIFormId::LoginUI, std::string("not a procedure"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "ProcedureLogin is invalid when open loginUI."));
    EXPECT_TRUE(HasForm(UIFormId::LoginUI));
    Click(form->EnterButton());
    EXPECT_TRUE(WaitFor(UIFormId::ArchiveUI));
    EXPECT_FALSE(login->m_logined);
}

// Guards against the procedure keeping a stale pointer after the screen closed.
TEST_F(LoginScreen, ClosingForgetsTheProcedure) {
    LoginUILogic* form = EnterLoginScene();
    ASSERT_NE(form, nullptr);
    form->Close(true);
    app->Step();
    EXPECT_EQ(form->Procedure(), nullptr);
}

// The whole way in: enter, add a slot typed through the input field (an IME composes
// first, then commits), see it in the list on the next frame, pick it; the procedure
// loads that save under the typed name and leaves for the main scene.
TEST_F(LoginScreen, EnterAddPickLoadsTheTypedSlot) {
    LoginUILogic* login_form = EnterLoginScene();
    ASSERT_NE(login_form, nullptr);
    Click(login_form->EnterButton());
    ASSERT_TRUE(WaitFor(UIFormId::ArchiveUI));
    app->Step();
    auto* list = Form<ArchiveUILogic>(UIFormId::ArchiveUI);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Entries().empty());

    Click(list->AddButton());
    ASSERT_TRUE(WaitFor(UIFormId::ArchiveCreateUI));
    app->Step();
    auto* create = Form<ArchiveCreateUILogic>(UIFormId::ArchiveCreateUI);
    ASSERT_NE(create, nullptr);
    Click(create->NickInput());
    ASSERT_TRUE(create->NickInput()->IsFocused());
    InputEvent composing(InputEvent::Kind::TextEditing);
    composing.text = "xiao";
    engine->Get<InputQueue>()->Push(composing);
    app->Step();
    Type("小星");
    EXPECT_EQ(create->NickInput()->Text(), "小星");

    Click(create->EnterButton());
    EXPECT_FALSE(HasForm(UIFormId::ArchiveCreateUI));
    ASSERT_TRUE(archive->m_archiveInfo.Datas.ContainsKey("小星"));
    EXPECT_TRUE(fs::exists(DataFile("ArchiveInfo.json")));
    app->Step();  // the list hears ArchiveAddEvent a frame after it was fired
    ASSERT_EQ(list->Entries().size(), 1u);
    GameObject* entry = list->Entries()[0];
    EXPECT_EQ(entry->GetComponent<ArchiveSlot>()->NameText()->Text(), "小星");
    EXPECT_EQ(entry->GetComponent<ArchiveSlot>()->SaveTimeText()->Text(), *archive->m_archiveInfo.Datas.Find("小星")->SaveTime);

    Click(entry);
    app->Step();
    EXPECT_EQ(Played("ui_open"), 1);
    EXPECT_TRUE(archive->HasPlayer());
    EXPECT_EQ(archive->m_playerKey, "小星");
    EXPECT_EQ(engine->procedures.GetData("NextSceneId"), 1);
    EXPECT_FALSE(engine->procedures.IsCurrent<ProcedureLogin>());
}
