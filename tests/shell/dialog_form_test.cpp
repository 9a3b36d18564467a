#include "forms_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/DialogForm.h"
#include "shell/ProcedureBase.h"

#include <ostream>

using namespace hs;
using namespace hs::test;

namespace {

std::vector<std::string> Texts(const std::vector<Label*>& labels) {
    std::vector<std::string> v;
    for (Label* l : labels) v.push_back(l ? l->Text() : "<missing>");
    return v;
}

std::vector<bool> RowsShown(const DialogForm& d) {
    std::vector<bool> v;
    for (GameObject* o : d.ModeObjects()) v.push_back(o && o->ActiveSelf());
    return v;
}

struct DialogTest : FormsTest {
    DialogForm* Open(DialogParams p) {
        UIExtension::OpenDialog(ui, std::move(p));
        app->UpdateUntil(10, [&] { return UIExtension::HasUIForm(ui, UIFormId::DialogForm); });
        UIForm* f = ui->GetUIForm(AssetUtility::GetUIFormAsset("DialogForm"));
        return f ? dynamic_cast<DialogForm*>(f->Logic()) : nullptr;
    }
    Button* ButtonAt(DialogForm* d, const std::string& path) {
        GameObject* o = d->gameObject().Find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
};

struct ModeCase {
    const char* name;
    int mode;
    std::vector<bool> shown;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

struct DialogModes : DialogTest, ::testing::WithParamInterface<ModeCase> {};

} // namespace

// Guards against the wrong button row showing (mode is 1-based; unknown modes show none).
TEST_P(DialogModes, OnlyTheModesRowShows) {
    DialogParams p;
    p.Mode = GetParam().mode;
    DialogForm* d = Open(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(RowsShown(*d), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, DialogModes,
                         ::testing::Values(ModeCase{"One", 1, {true, false, false}},
                                           ModeCase{"Two", 2, {false, true, false}},
                                           ModeCase{"Three", 3, {false, false, true}},
                                           ModeCase{"OutOfRange", 4, {false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against empty button texts showing blank buttons instead of the defaults, and
// against given texts not reaching every label of their kind.
TEST_F(DialogTest, ButtonTextsDefaultWhenEmpty) {
    DialogParams p;
    p.Mode = 3;
    p.Title = "提示";
    p.Message = "确定要离开吗？";
    DialogForm* d = Open(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TitleText()->Text(), "提示");
    EXPECT_EQ(d->MessageText()->Text(), "确定要离开吗？");
    EXPECT_EQ(Texts(d->ConfirmTexts()), (std::vector<std::string>{"确定", "确定", "确定"}));
    EXPECT_EQ(Texts(d->CancelTexts()), (std::vector<std::string>{"取消", "取消"}));
    EXPECT_EQ(Texts(d->OtherTexts()), (std::vector<std::string>{"其他"}));
    d->Close();
    app->Step();
    p.ConfirmText = "好的";
    p.CancelText = "再想想";
    p.OtherText = "稍后";
    ASSERT_EQ(Open(p), d);
    EXPECT_EQ(Texts(d->ConfirmTexts()), (std::vector<std::string>{"好的", "好的", "好的"}));
    EXPECT_EQ(Texts(d->CancelTexts()), (std::vector<std::string>{"再想想", "再想想"}));
    EXPECT_EQ(Texts(d->OtherTexts()), (std::vector<std::string>{"稍后"}));
}

// Guards against a press not reaching its own callback with the kept user data, against
// the dialog staying open, and against old callbacks surviving into the next opening.
TEST_F(DialogTest, PressCallsItsCallbackWithUserDataThenClosesAndResets) {
    std::vector<std::string> calls;
    DialogParams p;
    p.Mode = 3;
    p.Title = "标题";
    p.UserData = "slot-1";
    p.OnClickConfirm = [&](const std::string& u) { calls.push_back("confirm:" + u); };
    p.OnClickCancel = [&](const std::string& u) { calls.push_back("cancel:" + u); };
    p.OnClickOther = [&](const std::string& u) { calls.push_back("other:" + u); };
    p.ConfirmText = "好";
    DialogForm* d = Open(p);
    ASSERT_NE(d, nullptr);
    ButtonAt(d, "Panel/Mode3/OtherButton")->Click();
    EXPECT_EQ(calls, std::vector<std::string>{"other:slot-1"});
    EXPECT_FALSE(UIExtension::HasUIForm(ui, UIFormId::DialogForm));
    // Reset on close: mode 1, empty texts, default button texts, no callbacks.
    EXPECT_EQ(d->DialogMode(), 1);
    EXPECT_EQ(RowsShown(*d), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d->TitleText()->Text(), "");
    EXPECT_EQ(Texts(d->ConfirmTexts())[0], "确定");
    d->OnConfirmButtonClick();  // a stale press after closing does nothing
    EXPECT_EQ(calls.size(), 1u);

    app->Step();
    p.Mode = 2;
    ASSERT_EQ(Open(p), d);
    ButtonAt(d, "Panel/Mode2/CancelButton")->Click();
    app->Step();  // back in the pool
    ASSERT_EQ(Open(p), d);
    ButtonAt(d, "Panel/Mode2/ConfirmButton")->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"other:slot-1", "cancel:slot-1", "confirm:slot-1"}));
}

// Guards against a pausing dialog leaving the game paused after it closes.
TEST_F(DialogTest, PauseGameHoldsOnlyWhileOpen) {
    DialogParams p;
    p.PauseGame = true;
    DialogForm* d = Open(p);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(engine->time.Paused());
    // Even a second opening after closing must fade in while the game stands still.
    d->Close();
    EXPECT_FALSE(engine->time.Paused());
    app->Step();
    ASSERT_EQ(Open(p), d);
    app->StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(d->GetCanvasGroup()->alpha, 1.0f);
    // A scene switch closes everything: the game goes on.
    ui->CloseAllLoadedUIForms();
    EXPECT_FALSE(engine->time.Paused());
}

// Guards against a dialog opened without parameters crashing or half-filling itself.
TEST_F(DialogTest, WithoutDialogParamsWarnsAndShowsEmpty) {
    LogCapture log;
    ASSERT_TRUE(UIExtension::OpenUIForm(ui, UIFormId::DialogForm, std::string("not params")).has_value());
    app->Step();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "DialogParams is invalid."));
    auto* d = dynamic_cast<DialogForm*>(ui->GetUIForm(AssetUtility::GetUIFormAsset("DialogForm"))->Logic());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TitleText()->Text(), "");
    EXPECT_EQ(d->DialogMode(), 1);
}

namespace {
struct NativeProcedure : GameProcedure {
    bool native = true;
    bool UseNativeDialog() const override { return native; }
    const char* Name() const override { return "NativeProcedure"; }
};
} // namespace

// Guards against start-up procedures showing a dialog form, and game procedures not.
TEST_F(DialogTest, NativeDialogProcedureConfirmsAtOnce) {
    auto* proc = engine->procedures.Add(std::make_unique<NativeProcedure>());
    engine->procedures.Start<NativeProcedure>();
    std::string got;
    DialogParams p;
    p.UserData = "u";
    p.OnClickConfirm = [&](const std::string& u) { got = u; };
    UIExtension::OpenDialog(ui, p);
    EXPECT_EQ(got, "u");
    app->Step(2);
    EXPECT_FALSE(UIExtension::HasUIForm(ui, UIFormId::DialogForm));
    proc->native = false;
    got.clear();
    ASSERT_NE(Open(p), nullptr);
    EXPECT_TRUE(got.empty());
}

// Guards against several dialogs refusing to stack (the dialog allows many instances).
TEST_F(DialogTest, DialogsStack) {
    DialogParams p;
    p.Title = "一";
    UIExtension::OpenDialog(ui, p);
    p.Title = "二";
    UIExtension::OpenDialog(ui, p);
    app->Step();
    auto forms = ui->GetUIForms(AssetUtility::GetUIFormAsset("DialogForm"));
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(dynamic_cast<DialogForm*>(forms[0]->Logic())->TitleText()->Text(), "二");  // newest on top
}
