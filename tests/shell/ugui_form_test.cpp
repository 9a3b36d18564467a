#include "forms_fixture.h"

#include "platform/ui/label.h"
#include "shell/AssetUtility.h"
#include "shell/Localization.h"

using namespace hs;
using namespace hs::test;

namespace {
float Alpha(GuiFormBase* f) { return f->GetCanvasGroup()->alpha; }
} // namespace

// Guards against the first open fading in (it must show at once) and later opens of the
// same pooled instance not fading in over half a second.
TEST_F(FormsTest, FirstOpenShowsAtOnceLaterOpensFadeIn) {
    auto* form = OpenAndWait<TestGuiForm>(kFiller);
    ASSERT_NE(form, nullptr);
    EXPECT_FLOAT_EQ(Alpha(form), 1.0f);
    form->Close();
    app->Step();  // back in the pool
    auto* again = OpenAndWait<TestGuiForm>(kFiller);
    ASSERT_EQ(again, form);
    EXPECT_EQ(form->inits, 1);
    EXPECT_LT(Alpha(form), 0.05f);  // the fade's first frame step
    app->StepSeconds(0.25f);
    EXPECT_GT(Alpha(form), 0.3f);
    EXPECT_LT(Alpha(form), 0.7f);
    app->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(form), 1.0f);
}

// Guards against Close() waiting for a fade and Close(false) skipping it.
TEST_F(FormsTest, CloseIsImmediateCloseFalseFadesOutFirst) {
    auto* form = OpenAndWait<TestGuiForm>(kFiller);
    ASSERT_NE(form, nullptr);
    form->Close();
    EXPECT_FALSE(UIExtension::HasUIForm(ui, kFiller));

    form = OpenAndWait<TestGuiForm>(kFiller);
    app->StepSeconds(0.6f);  // done fading in
    form->Close(false);
    app->StepSeconds(0.25f);
    EXPECT_TRUE(UIExtension::HasUIForm(ui, kFiller));
    EXPECT_LT(Alpha(form), 0.7f);
    EXPECT_GT(Alpha(form), 0.0f);
    app->StepSeconds(0.35f);
    EXPECT_FALSE(UIExtension::HasUIForm(ui, kFiller));
}

// Guards against a late fade-out closing the form's next opening: the fade closes only
// the opening it was started for.
TEST_F(FormsTest, FadeOutDoesNotCloseALaterOpening) {
    auto* form = OpenAndWait<TestGuiForm>(kFiller);
    form->Close(false);
    app->Step();
    form->Close(true);  // someone closes it at once meanwhile
    app->Step();
    ASSERT_EQ(OpenAndWait<TestGuiForm>(kFiller), form);
    app->StepSeconds(1.0f);
    EXPECT_TRUE(UIExtension::HasUIForm(ui, kFiller));
}

// Guards against wrong drawing orders: place 2 in depth 0 with order 5 draws at 205, a
// nested canvas one above at 206, and the same form in group depth 1 10000 higher.
TEST_F(FormsTest, DrawingOrderFollowsGroupDepthAndPlace) {
    ASSERT_NE(OpenAndWait(kFiller), nullptr);
    auto* form = OpenAndWait<TestGuiForm>(kDepth5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->OriginalDepth(), 5);
    EXPECT_EQ(form->Depth(), 205);
    auto* inner = form->gameObject().Find("Inner")->GetComponent<Canvas>();
    EXPECT_EQ(inner->sortingOrder, 206);  // hidden canvases move too

    auto* popup = OpenAndWait<TestGuiForm>(kDepth5Popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup, form);
    EXPECT_EQ(popup->Depth(), 10105);  // alone in depth 1: place 1
    EXPECT_EQ(popup->gameObject().Find("Inner")->GetComponent<Canvas>()->sortingOrder, 10106);
    auto* second = OpenAndWait<TestGuiForm>(kDepth5Popup);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Depth(), 10205);  // the newer one on top
    EXPECT_EQ(popup->Depth(), 10105);
    // Closing the filler moves the Default form down to place 1, and its nested canvas with it.
    UIExtension::CloseUIForm(ui, UIExtension::GetUIForm(ui, kFiller));
    EXPECT_EQ(form->Depth(), 105);
    EXPECT_EQ(inner->sortingOrder, 106);
}

// Guards against the single-instance rule letting a second copy through, and against
// unknown ids opening anything; each refusal logs its exact line.
TEST_F(FormsTest, RefusalsAreLoggedAndAnswerNone) {
    LogCapture log;
    const std::string asset = AssetUtility::GetUIFormAsset("Depth5");
    EXPECT_EQ(asset, "Assets/Res/UI/UIForms/Depth5.json");
    EXPECT_FALSE(UIExtension::OpenUIForm(ui, 99).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Can not load UI form '99' from data table."));
    ASSERT_TRUE(UIExtension::OpenUIForm(ui, kDepth5).has_value());
    EXPECT_FALSE(UIExtension::OpenUIForm(ui, kDepth5).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Error, "not AllowMultiInstance, IsLoadingUIForm. id:201 name:" + asset));
    app->Step();
    EXPECT_FALSE(UIExtension::OpenUIForm(ui, UIFormId(201)).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Error, "not AllowMultiInstance, ui exist. id:201 name:" + asset));
    // A form that allows several instances opens again.
    EXPECT_TRUE(UIExtension::OpenUIForm(ui, kDepth5Popup).has_value());
    EXPECT_TRUE(UIExtension::OpenUIForm(ui, kDepth5Popup).has_value());
    app->Step();
    EXPECT_EQ(ui->GetUIForms(asset).size(), 3u);
}

// Guards against lookups ignoring the group name: empty searches all, a named group only
// itself, a missing group finds nothing.
TEST_F(FormsTest, LookupsByIdRespectTheGroup) {
    ASSERT_NE(OpenAndWait(kDepth5Popup), nullptr);
    EXPECT_TRUE(UIExtension::HasUIForm(ui, kDepth5Popup));
    EXPECT_TRUE(UIExtension::HasUIForm(ui, kDepth5Popup, "Popup"));
    EXPECT_FALSE(UIExtension::HasUIForm(ui, kDepth5Popup, "Default"));
    EXPECT_FALSE(UIExtension::HasUIForm(ui, kDepth5Popup, "NoSuchGroup"));
    EXPECT_EQ(UIExtension::GetUIForm(ui, kDepth5Popup, "NoSuchGroup"), nullptr);
    EXPECT_FALSE(UIExtension::HasUIForm(ui, 77));
    // Same asset, so the id of the other row finds it too (forms are known by asset).
    EXPECT_TRUE(UIExtension::HasUIForm(ui, kDepth5));
    EXPECT_FALSE(UIExtension::HasUIForm(nullptr, kDepth5));
}

// Guards against a missing font replacing the main font, and against one base's font
// leaking into the other's.
TEST_F(FormsTest, MainFontNoneIsRefusedAndKept) {
    auto font = std::make_shared<FontAsset>(FontAsset{"MainFont", "Assets/Res/Fonts/MainFont.ttf", "x"});
    UGuiForm::SetMainFont(font);
    LogCapture log;
    UGuiForm::SetMainFont(nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Main font is invalid."));
    EXPECT_EQ(UGuiForm::MainFont(), font);
    UGuiFormNoFade::SetMainFont(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Main font is invalid."), 2);
    EXPECT_NE(UGuiFormNoFade::MainFont(), font);
}

// Guards against a main font kept for the whole process: a second engine made after the
// first one went must start with no font, and set its own without touching the first.
TEST(MainFontsTest, EachEngineKeepsItsOwnFont) {
    test::Sandbox dir{"main-fonts"};
    auto makeEngine = [&dir] {
        EngineOptions o;
        o.dataPath = dir.Str();
        return std::make_unique<Engine>(o);
    };
    auto font = std::make_shared<FontAsset>(FontAsset{"MainFont", "Assets/Res/Fonts/MainFont.ttf", "first"});
    auto first = makeEngine();
    UGuiForm::SetMainFont(font);
    UGuiFormNoFade::SetMainFont(font);
    ASSERT_EQ(UGuiForm::MainFont(), font);
    first.reset();

    auto second = makeEngine();
    EXPECT_EQ(UGuiForm::MainFont(), nullptr);
    EXPECT_EQ(UGuiFormNoFade::MainFont(), nullptr);
    EXPECT_EQ(MainFonts::Find(second.get()), nullptr) << "reading adds no holder";
    EXPECT_EQ(font.use_count(), 1) << "the first engine let go of its font";

    auto other = std::make_shared<FontAsset>(FontAsset{"MainFont", "Assets/Res/Fonts/MainFont.ttf", "second"});
    UGuiFormNoFade::SetMainFont(other);
    EXPECT_EQ(UGuiFormNoFade::MainFont(), other);
    EXPECT_EQ(UGuiForm::MainFont(), nullptr) << "one base's font is not the other's";
}

// Guards against the no-fade base fading: it shows at once on every open and resume,
// and its plain Close() waits for the fade-out.
TEST_F(FormsTest, NoFadeFormNeverFadesInAndClosesWithFadeByDefault) {
    auto* form = OpenAndWait<TestNoFadeForm>(kNoFade);
    ASSERT_NE(form, nullptr);
    form->Close();
    EXPECT_TRUE(UIExtension::HasUIForm(ui, kNoFade));
    app->StepSeconds(0.6f);
    EXPECT_FALSE(UIExtension::HasUIForm(ui, kNoFade));
    app->Step();
    ASSERT_EQ(OpenAndWait<TestNoFadeForm>(kNoFade), form);
    EXPECT_FLOAT_EQ(form->GetCanvasGroup()->alpha, 1.0f);
    EXPECT_EQ(UIExtension::GetUIForm(ui, kNoFade), nullptr);  // not a UGuiForm
}

// Guards against a resumed form staying hidden or popping in: after the pausing form over
// it goes, it fades back in.
TEST_F(FormsTest, ResumedFormFadesBackIn) {
    auto* below = OpenAndWait<TestGuiForm>(kFiller);
    ASSERT_NE(below, nullptr);
    auto serial = ui->OpenUIForm(AssetUtility::GetUIFormAsset("NoFade"), "Default", 50, /*pause*/ true);
    app->Step();
    EXPECT_FALSE(below->gameObject().ActiveSelf());
    ui->CloseUIForm(serial);
    EXPECT_TRUE(below->gameObject().ActiveSelf());
    EXPECT_LT(Alpha(below), 0.05f);
    app->StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(Alpha(below), 1.0f);
}

// Guards against set-up skipping hidden labels or mangling texts that name no entry:
// a text that names an entry is replaced, any other text stays, hidden labels included.
TEST_F(FormsTest, LabelsTakeTheirLocalizedTextAtSetUp) {
    engine->Get<Localization>()->SetString("Menu.Title", "心之魔法");
    Layout("Texts", R"({"name":"Texts","components":[{"type":"TestGuiForm"}],"children":[
        {"name":"Key","components":[{"type":"Label","text":"Menu.Title"}]},
        {"name":"Plain","components":[{"type":"Label","text":"普通的字"}]},
        {"name":"Empty","components":[{"type":"Label"}]},
        {"name":"Hidden","active":false,"components":[{"type":"Label","text":"Menu.Title"}]}]})");
    ASSERT_GT(ui->OpenUIForm(AssetUtility::GetUIFormAsset("Texts"), "Default"), 0);
    app->Step();
    GameObject* form = ui->GetUIForm(AssetUtility::GetUIFormAsset("Texts"))->Handle();
    ASSERT_NE(form, nullptr);
    auto text = [&](const char* n) { return form->Find(n)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("Key"), "心之魔法");
    EXPECT_EQ(text("Plain"), "普通的字");
    EXPECT_EQ(text("Empty"), "");
    EXPECT_EQ(text("Hidden"), "心之魔法");
}
