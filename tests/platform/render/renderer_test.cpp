// The offscreen renderer: pixels of panels, Chinese labels, pictures and draw order.
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/png_io.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_fixture.h"
#include "support/sandbox.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <vector>

using namespace hs;
using namespace hs::test;

namespace {

class RenderTest : public UiTest {
protected:
    // A cream panel with one large dark label in it; answers the label.
    Label* Panel(const std::string& text, float fontSize = 160) {
        nlohmann::json label = {{"name", "Text"},
                                {"rect", {{"size", {600, 300}}}},
                                {"components", {{{"type", "Label"}, {"text", text}, {"fontSize", fontSize},
                                                 {"color", "#000000"}, {"alignment", "MiddleCenter"}}}}};
        nlohmann::json panel = {{"name", "Panel"},
                                {"rect", {{"size", {800, 500}}}},
                                {"components", {{{"type", "Image"}, {"color", "#ffffff"}, {"cornerRadius", 30}}}},
                                {"children", {label}}};
        GameObject* root = Build(CanvasNode("Canvas", 0, {panel}));
        return root->Find("Panel/Text")->GetComponent<Label>();
    }
    // Dark pixels of the label box (canvas px, screen space), sampled every 2 px.
    std::vector<bool> Ink(Rect box) {
        std::vector<bool> v;
        for (float y = box.y; y < box.y + box.h; y += 2)
            for (float x = box.x; x < box.x + box.w; x += 2) v.push_back(renderer->ReadPixel(x, y).r < 0.5f);
        return v;
    }
    static int Count(const std::vector<bool>& v) {
        int n = 0;
        for (bool b : v) n += b;
        return n;
    }
    static int Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }
    const Rect kLabelBox{240, 810, 600, 300};  // centre of the canvas, screen space
};

// Guards against text that renders blank, as tofu boxes, or the same for every character:
// real glyphs differ from each other, while characters the font lacks all look alike.
TEST_F(RenderTest, ChineseLabelDrawsRealGlyphs) {
    ASSERT_TRUE(renderer->Fonts().HasGlyph(U'心'));
    ASSERT_TRUE(renderer->Fonts().HasGlyph(U'魔'));
    const char32_t missingA = 0x10FFFD, missingB = 0x10FFFC;  // private use: no font has them
    ASSERT_FALSE(renderer->Fonts().HasGlyph(missingA));

    Label* label = Panel("心");
    const auto heart = Ink(kLabelBox);
    label->SetText("魔");
    const auto magic = Ink(kLabelBox);
    label->SetText(EncodeUtf8(std::u32string(1, missingA)));
    const auto tofuA = Ink(kLabelBox);
    label->SetText(EncodeUtf8(std::u32string(1, missingB)));
    const auto tofuB = Ink(kLabelBox);

    const int cells = static_cast<int>(heart.size());
    EXPECT_GT(Count(heart), cells / 50) << "the glyph left no ink";
    EXPECT_LT(Count(heart), cells / 2) << "the box is filled, not written";
    EXPECT_GT(Differences(heart, magic), cells / 100) << "two characters drew the same picture";
    EXPECT_EQ(Differences(tofuA, tofuB), 0) << "missing glyphs are expected to share one box";
    EXPECT_GT(Differences(heart, tofuA), cells / 100) << "a real character drew like a missing one";
}

// Guards against a steady screen rasterising its glyphs again every frame.
TEST_F(RenderTest, SteadyScreenRasterisesNoNewGlyphs) {
    renderer->camera = Camera{};
    Panel("心之魔法，欢迎回来。", 60);
    renderer->DrawNow();
    const auto first = renderer->GlyphRasterizations();
    EXPECT_GT(first, 0u);
    for (int i = 0; i < 5; ++i) renderer->DrawNow();
    EXPECT_EQ(renderer->GlyphRasterizations(), first);
}

// Guards against the dialogue reveal drawing hidden characters or laying the text out
// again for every new character.
TEST_F(RenderTest, RevealShowsOnlyTheFirstCharactersWithOneLayout) {
    Label* label = Panel("心魔", 160);
    const Rect right{540, 810, 300, 300};  // where the second character is
    const Rect left{240, 810, 300, 300};
    label->maxVisibleCharacters = 1;
    const auto oneLeft = Count(Ink(left)), oneRight = Count(Ink(right));
    const auto* layout = label->CurrentLayout(*renderer).get();
    label->maxVisibleCharacters = 2;
    const auto twoRight = Count(Ink(right));
    EXPECT_GT(oneLeft, 0);
    EXPECT_EQ(oneRight, 0);
    EXPECT_GT(twoRight, 0);
    EXPECT_EQ(label->CurrentLayout(*renderer).get(), layout);
    label->maxVisibleCharacters = 0;
    EXPECT_EQ(Count(Ink(left)), 0);
}

// Guards against labels that ignore the wrapping rules once laid out with the real font.
TEST_F(RenderTest, LabelWrapsChineseWithinItsBox) {
    Label* label = Panel("", 60);
    label->SetText("今天的魔法课结束了，我们一起回宿舍吧。");
    renderer->DrawNow();
    const auto lines = label->LayoutLines();
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) {
        EXPECT_NE(l.rfind("，", 0), 0u) << l;
        EXPECT_NE(l.rfind("。", 0), 0u) << l;
        EXPECT_LE(CountCodePoints(l), 11) << l;  // 600 px at 60 px a character
    }
    std::string joined;
    for (const auto& l : lines) joined += l;
    EXPECT_EQ(joined, label->Text());
}

// Guards against rounded panels drawn as plain boxes, or filled images ignoring fillAmount.
TEST_F(RenderTest, RoundedPanelAndHorizontalFill) {
    Build(CanvasNode("Canvas", 0,
                     {{{"name", "Panel"},
                       {"rect", {{"anchor", "bottomLeft"}, {"pivot", {0, 0}}, {"pos", {100, 100}}, {"size", {400, 400}}}},
                       {"components", {{{"type", "Image"}, {"color", "#ff0000"}, {"cornerRadius", 100}}}}},
                      {{"name", "Bar"},
                       {"rect", {{"anchor", "bottomLeft"}, {"pivot", {0, 0}}, {"pos", {100, 1000}}, {"size", {800, 100}}}},
                       {"components", {{{"type", "Image"}, {"color", "#00ff00"}, {"imageType", "filled"}, {"fillAmount", 0.25}}}}}}));
    // Panel: screen y of its bottom edge is 1920 - 100.
    EXPECT_LT(renderer->ReadPixel(104, 1816).r, 0.2f) << "the corner is cut away";
    EXPECT_GT(renderer->ReadPixel(300, 1620).r, 0.9f) << "the middle is filled";
    EXPECT_GT(renderer->ReadPixel(104, 1620).r, 0.9f) << "the straight edge is filled";
    // Bar: 800 px from x = 100, a quarter shown.
    const float y = 1920 - 1050;
    EXPECT_GT(renderer->ReadPixel(150, y).g, 0.9f);
    EXPECT_GT(renderer->ReadPixel(290, y).g, 0.9f);
    EXPECT_LT(renderer->ReadPixel(320, y).g, 0.1f);
}

// Guards against a missing picture crashing, drawing garbage or flooding the log.
TEST_F(RenderTest, MissingPictureLogsOnceAndDrawsNothing) {
    LogCapture log;
    Build(CanvasNode("Canvas", 0,
                     {{{"name", "Pic"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}},
                       {"components", {{{"type", "Image"}, {"sprite", "no_such_picture_here"}}}}}}));
    for (int i = 0; i < 3; ++i) renderer->DrawNow();
    const Color c = renderer->ReadPixel(540, 960);
    EXPECT_LT(c.r + c.g + c.b, 0.01f);
    int lines = 0;
    for (const auto& e : log.Entries()) lines += e.message.find("no_such_picture_here") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A name that tries to leave the picture folder is refused the same way.
    EXPECT_FALSE(renderer->Texture("../../etc/passwd"));
}

// Guards against shipped pictures not loading (path, format) or being drawn untinted.
TEST_F(RenderTest, ShippedPictureDrawsTinted) {
    const TextureInfo black = renderer->Texture("black");
    ASSERT_TRUE(black) << "Assets/Res/Img/black.png";
    EXPECT_GT(black.width, 0);
    Build(CanvasNode("Canvas", 0,
                     {{{"name", "Back"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}},
                       {"components", {{{"type", "Image"}, {"color", "#ffffff"}}}}},
                      {{"name", "Pic"}, {"rect", {{"size", {400, 400}}}},
                       {"components", {{{"type", "Image"}, {"sprite", "black"}, {"alpha", 0.5}}}}}}));
    const Color mid = renderer->ReadPixel(540, 960);
    EXPECT_NEAR(mid.r, 0.5f, 0.08f) << "half-transparent black over white";
    EXPECT_GT(renderer->ReadPixel(100, 100).r, 0.95f);
}

struct OrderCase {
    const char* name;
    int redOrder, blueOrder;
    bool redOnTop;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class CanvasOrderTest : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

// Guards against canvases drawn in hierarchy order instead of by sorting order.
TEST_P(CanvasOrderTest, HigherSortingOrderDrawsOnTop) {
    const OrderCase& c = GetParam();
    auto full = [](const char* color) {
        return nlohmann::json::array({{{"name", "Fill"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}},
                                       {"components", {{{"type", "Image"}, {"color", color}}}}}});
    };
    Build(CanvasNode("Red", c.redOrder, full("#ff0000")));
    Build(CanvasNode("Blue", c.blueOrder, full("#0000ff")));
    const Color px = renderer->ReadPixel(540, 960);
    EXPECT_EQ(px.r > 0.5f, c.redOnTop);
    EXPECT_EQ(px.b > 0.5f, !c.redOnTop);
}

INSTANTIATE_TEST_SUITE_P(Orders, CanvasOrderTest,
                         ::testing::Values(OrderCase{"LaterWithHigherOrder", 1, 5, false},
                                           OrderCase{"EarlierWithHigherOrder", 5, 1, true},
                                           OrderCase{"EqualOrderKeepsHierarchyOrder", 3, 3, false},
                                           OrderCase{"NegativeOrders", -10, -20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against nested canvases with their own order being drawn inside their parent,
// and screen canvases not lying over world sprites and camera canvases.
TEST_F(RenderTest, NestedOverrideAndWorldPass) {
    auto fill = [](const char* name, const char* color, nlohmann::json rect) {
        return nlohmann::json{{"name", name}, {"rect", rect}, {"components", {{{"type", "Image"}, {"color", color}}}}};
    };
    const nlohmann::json left = {{"anchor", "leftStretch"}, {"size", {540, 0}}};
    // Screen canvas order 0 with a red left half; a nested canvas of order 10 fills it green.
    nlohmann::json nested = {{"name", "Nested"},
                             {"rect", left},
                             {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}, {"overrideSorting", true}}}},
                             {"children", {fill("G", "#00ff00", {{"anchor", "stretch"}, {"size", {0, 0}}})}}};
    Build(CanvasNode("Screen", 0, {fill("R", "#ff0000", left), nested}));
    // A blue canvas of order 5 over the left half: above the red, under the nested green.
    Build(CanvasNode("Mid", 5, {fill("B", "#0000ff", left)}));
    Color px = renderer->ReadPixel(200, 960);
    EXPECT_GT(px.g, 0.9f);
    // Right half: a world sprite under a camera canvas of a higher order.
    GameObject* sprite = engine->world.CreateObject("Sprite");
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = "black";
    sr->size = {20, 30};
    sr->sortingOrder = 3;
    nlohmann::json cam = CanvasNode("Camera", 4, {fill("W", "#ffffff", {{"anchor", "rightStretch"}, {"size", {540, 0}}})});
    cam["components"][0]["renderMode"] = "camera";
    Build(cam);
    px = renderer->ReadPixel(800, 960);
    EXPECT_GT(px.r, 0.9f) << "the camera canvas (order 4) lies over the sprite (order 3)";
    sr->sortingOrder = 9;
    px = renderer->ReadPixel(800, 960);
    EXPECT_LT(px.r, 0.1f) << "the sprite (order 9) lies over the camera canvas";
    EXPECT_GT(renderer->ReadPixel(200, 960).g, 0.9f) << "screen canvases stay over the world";
}

// Guards against screenshots that fail to write or write the wrong size.
TEST_F(RenderTest, ScreenshotIsAPngOfTheScreen) {
    Panel("心");
    const std::string path = (std::filesystem::path(engine->PersistentDataPath()) / "shot.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    PngInfo info;
    std::string error;
    SDL_Surface* s = LoadPng(path, 1.0f, info, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);
    LogCapture log;
    EXPECT_FALSE(renderer->SaveScreenshot("/no/such/folder/shot.png"));
    EXPECT_TRUE(log.Contains("/no/such/folder/shot.png"));
}

} // namespace

namespace {

struct FastPathCase {
    const char* name;
    nlohmann::json image;  // drawn over white in a 400 x 400 box at the centre
    Color expect;          // at the centre
};
void PrintTo(const FastPathCase& c, std::ostream* os) { *os << c.name; }

class FastPathTest : public RenderTest, public ::testing::WithParamInterface<FastPathCase> {};

// Guards against the software shortcuts (fill tiles, baked corners, scaled copies,
// pre-coloured glyphs) changing what is drawn, on the first frame or once cached.
TEST_P(FastPathTest, SamePixelsEveryFrame) {
    const FastPathCase& c = GetParam();
    nlohmann::json img = c.image;
    img["type"] = "Image";
    Build(CanvasNode("Canvas", 0,
                     {{{"name", "Back"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}}, {"components", {{{"type", "Image"}}}}},
                      {{"name", "Box"}, {"rect", {{"size", {400, 400}}}}, {"components", {img}}}}));
    for (int frame = 0; frame < 3; ++frame) {
        renderer->DrawNow();
        const Color px = renderer->ReadPixel(540, 960);
        EXPECT_NEAR(px.r, c.expect.r, 0.03f) << "frame " << frame;
        EXPECT_NEAR(px.g, c.expect.g, 0.03f) << "frame " << frame;
        EXPECT_NEAR(px.b, c.expect.b, 0.03f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FastPathTest,
    ::testing::Values(FastPathCase{"TranslucentFill", {{"color", {0.0, 0.0, 1.0, 0.5}}}, {0.5f, 0.5f, 1.0f, 1}},
                      FastPathCase{"TranslucentRoundedFill", {{"color", {1.0, 0.0, 0.0, 0.25}}, {"cornerRadius", 60}}, {1.0f, 0.75f, 0.75f, 1}},
                      FastPathCase{"OpaqueFill", {{"color", "#336699"}}, {0.2f, 0.4f, 0.6f, 1}},
                      FastPathCase{"ScaledPicture", {{"sprite", "black"}}, {0, 0, 0, 1}},
                      FastPathCase{"ScaledPictureHalfAlpha", {{"sprite", "black"}, {"alpha", 0.5}}, {0.5f, 0.5f, 0.5f, 1}},
                      FastPathCase{"TintedPicture", {{"sprite", "icon_heart"}, {"color", {0.0, 0.0, 0.0, 0.0}}}, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against coloured text drawing in the wrong colour once glyphs come pre-coloured.
TEST_F(RenderTest, TextKeepsItsColour) {
    Label* l = Panel("一", 300);
    l->color = {1, 0, 0, 1};
    // The stroke of 一 runs across the middle of the box, somewhere near its centre line.
    int red = 0, other = 0;
    for (float y = 860; y < 1060; y += 2)
        for (float x = 400; x < 680; x += 8) {
            const Color px = renderer->ReadPixel(x, y);
            if (px.r > 0.8f && px.g < 0.2f && px.b < 0.2f) ++red;
            else if (!(px.r > 0.9f && px.g > 0.9f && px.b > 0.9f) && px.g < 0.5f && px.b > 0.5f) ++other;
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0) << "no pixel of another hue";
}

} // namespace

namespace {

// Guards against the aim guide (a world line with a width) not being drawn, drawn in the
// wrong place, or drawn too thin to see.
TEST_F(RenderTest, WorldLineThroughPoints) {
    GameObject* o = engine->world.CreateObject("Guide");
    auto* line = o->AddComponent<LineRenderer>();
    line->points = {{-5, 0}, {0, 0}, {0, 5}};
    line->SetWidth(0.2f);  // about 15 canvas px
    line->color = {1, 1, 0, 1};
    const Vec2 mid = renderer->camera.WorldToCanvas({-2.5f, 0});
    const Vec2 up = renderer->camera.WorldToCanvas({0, 2.5f});
    auto yellow = [&](Vec2 p) { const Color c = renderer->ReadPixel(p.x, p.y); return c.r > 0.9f && c.g > 0.9f && c.b < 0.1f; };
    EXPECT_TRUE(yellow(mid));
    EXPECT_TRUE(yellow(up));
    EXPECT_TRUE(yellow(mid + Vec2{0, 5}));
    EXPECT_FALSE(yellow(mid + Vec2{0, 20}));
    EXPECT_FALSE(yellow(renderer->camera.WorldToCanvas({2.5f, 2.5f})));
    line->SetPositionCount(0);
    EXPECT_FALSE(yellow(mid));
}

// Guards against outlined text losing its outline or its fill.
TEST_F(RenderTest, OutlinedLabel) {
    Label* l = Panel("一", 300);
    l->color = {1, 0, 0, 1};
    l->outline = true;
    l->outlineColor = {0, 0, 1, 1};
    l->outlineWidth = 6;
    int red = 0, blue = 0;
    for (float y = 860; y < 1060; y += 2)
        for (float x = 400; x < 680; x += 4) {
            const Color px = renderer->ReadPixel(x, y);
            if (px.r > 0.8f && px.g < 0.2f && px.b < 0.2f) ++red;
            if (px.b > 0.8f && px.r < 0.2f && px.g < 0.2f) ++blue;
        }
    EXPECT_GT(red, 10) << "the fill";
    EXPECT_GT(blue, 10) << "the rim";
}

} // namespace

// Guards against caches that only grow over a long run: glyph textures and pictures that
// are off the screen go once their budget is passed, what is on screen stays, and a
// dropped glyph is made again when it is drawn again.
TEST(RenderCaches, GlyphsAndPicturesOffTheScreenGoPastTheirBudget) {
    const test::Sandbox dir("render-caches");
    EngineOptions o;
    o.dataPath = dir.Str();
    Engine engine(o);
    RendererOptions ro;
    ro.glyphCacheBytes = 96 << 10;
    ro.pictureCacheBytes = 3 << 20;
    Renderer* r = InstallRender(engine, ro);
    InstallUI(engine);
    GameObject* canvas = engine.world.Instantiate(nlohmann::json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Text", "rect": {"size": [1000, 400]},
                      "components": [{"type": "Label", "text": "", "fontSize": 64, "color": "#ffffff"}]}]})"));
    Label* label = canvas->Find("Text")->GetComponent<Label>();
    GameObject* back = engine.world.CreateObject("Back");
    auto* sprite = back->AddComponent<SpriteRenderer>();
    sprite->size = {14, 24.9f};
    const char* pictures[] = {"bg_login", "bg_classroom", "bg_corridor", "bg_cafeteria", "bg_library_night"};
    const std::u32string han = U"心之魔法星辉学院共鸣物语进入点击按钮开始你的生活日记相册角色状态设置存档";
    std::size_t glyphPeak = 0;
    for (int i = 0; i < 5; ++i) {
        std::string text;
        for (int k = 0; k < 8; ++k) text += EncodeUtf8(std::u32string(1, han[static_cast<std::size_t>(i * 8 + k) % han.size()]));
        label->SetText(text);
        sprite->sprite = pictures[i];
        r->DrawNow();
        glyphPeak = std::max(glyphPeak, r->Fonts().GlyphTextureBytes());
        EXPECT_TRUE(r->CachedTexture(pictures[i])) << "the picture on screen stays";
        EXPECT_LE(r->PictureBytes(), ro.pictureCacheBytes + (std::size_t{3} << 20)) << "budget plus the one on screen";
    }
    EXPECT_FALSE(r->CachedTexture("bg_login")) << "the oldest picture off the screen went";
    EXPECT_LE(glyphPeak, ro.glyphCacheBytes + (std::size_t{96} << 10)) << "budget plus one screen of glyphs";
    // A glyph dropped from the cache is made again and draws as before.
    const auto made = r->GlyphRasterizations();
    label->SetText("星辉学院");  // on the first screen only
    r->DrawNow();
    EXPECT_GT(r->GlyphRasterizations(), made);
    EXPECT_GT(r->Fonts().GlyphTextureBytes(), 0u);
}
