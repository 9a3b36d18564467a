#include "forms_fixture.h"

#include "platform/render/renderer.h"
#include "shell/DialogForm.h"

using namespace hs;
using namespace hs::test;

namespace {

struct DialogRender : FormsTest {
    void SetUp() override {
        FormsTest::SetUp();
        auto font = std::make_shared<FontAsset>();
        font->Name = "MainFont";
        font->AssetName = "Assets/Res/Fonts/MainFont.ttf";
        font->Path = (root / font->AssetName).string();
        UGuiForm::SetMainFont(font);
    }
    // Dark (text-coloured) samples in a canvas rectangle (top-left origin, y down).
    int DarkSamples(Rect r) {
        auto* renderer = engine->Get<Renderer>();
        int n = 0;
        for (float y = r.y; y < r.y + r.h; y += 2)
            for (float x = r.x; x < r.x + r.w; x += 2) {
                const Color c = renderer->ReadPixel(x, y);
                if (c.r + c.g + c.b < 1.2f) ++n;
            }
        return n;
    }
    void Show(const std::string& title, const std::string& message) {
        DialogParams p;
        p.Title = title;
        p.Message = message;
        UIExtension::OpenDialog(ui, p);
        app->StepSeconds(0.6f);
    }
};

} // namespace

// Guards against Chinese text drawing as nothing (no font, missing glyphs) on the dialog:
// the title and message areas hold dark glyph pixels only when they have text.
TEST_F(DialogRender, ChineseTitleAndMessageDrawRealGlyphs) {
    // Panel 920 x 720 centred: the title band and the message area, in canvas pixels.
    const Rect titleBand{128, 660, 824, 72};
    const Rect messageBand{128, 800, 824, 250};
    Show("", "");
    ASSERT_TRUE(UIExtension::HasUIForm(ui, UIFormId::DialogForm));
    EXPECT_EQ(DarkSamples(titleBand), 0);
    EXPECT_EQ(DarkSamples(messageBand), 0);
    UIExtension::GetUIForm(ui, UIFormId::DialogForm)->Close();
    app->Step();

    Show("心之魔法", "魔法学院的钟声响起，新的一天开始了。");
    EXPECT_GT(DarkSamples(titleBand), 150);
    EXPECT_GT(DarkSamples(messageBand), 150);
    EXPECT_TRUE(engine->Get<Renderer>()->SaveScreenshot((root / "dialog.png").string()));
}
