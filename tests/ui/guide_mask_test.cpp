#include "ui/GuideMask.h"

#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using namespace hs;

namespace {

struct GuideMaskTest : ::testing::Test {
    hs::test::Sandbox dir{"guidemask"};
    std::unique_ptr<Engine> engine;
    UIGuideMask* mask = nullptr;
    CanvasScaler* scaler = nullptr;

    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        engine = std::make_unique<Engine>(o);
        InstallUI(*engine);
        RegisterGuideMask(*engine);
        GameObject* canvas = engine->world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        scaler = canvas->AddComponent<CanvasScaler>();
        GameObject* m = engine->world.CreateObject("Mask", canvas);
        m->AddComponent<RectTransform>()->Stretch();
        mask = m->AddComponent<UIGuideMask>();
    }
    void Show(float screenWidth, Vec2 p, Vec2 size, Vec2 pivot) {
        mask->screenWidth = screenWidth;
        mask->OnMaskRectShow(p, size, pivot);
    }
};

struct ShowCase {
    const char* name;
    float screenWidth;
    Vec2 point, size, pivot;
    Rect rect;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

struct GuideMaskShow : GuideMaskTest, ::testing::WithParamInterface<ShowCase> {};

} // namespace

// Guards against a wrong rectangle or wrong shader values for the target.
TEST_P(GuideMaskShow, RectangleAndMaterialFollowTarget) {
    const ShowCase& c = GetParam();
    Show(c.screenWidth, c.point, c.size, c.pivot);
    EXPECT_EQ(mask->mastRect, c.rect);
    EXPECT_FLOAT_EQ(mask->GetMaterial().GetFloat("_bNeedSet"), 1.0f);
    const auto cull = mask->GetMaterial().GetVector("_MaskCull");
    EXPECT_EQ(cull, (Material::Vector4{c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h}));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, GuideMaskShow,
    ::testing::Values(ShowCase{"CentredDesignScreen", 1080, {540, 960}, {200, 100}, {0.5f, 0.5f}, {440, 910, 200, 100}},
                      ShowCase{"DoubleWidthScreen", 2160, {1080, 1920}, {200, 100}, {0.5f, 0.5f}, {880, 1820, 400, 200}},
                      ShowCase{"TopLeftPivot", 1080, {100, 1800}, {200, 100}, {0.0f, 1.0f}, {100, 1700, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the target's stretched size being used instead of its set size, and
// against its pivot point being read from the wrong place.
TEST_F(GuideMaskTest, TargetControlGivesItsPivotPointAndSetSize) {
    GameObject* t = engine->world.CreateObject("Target", engine->world.Find("Canvas"));
    auto* rt = t->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    mask->OnMaskRectShow(*rt);
    EXPECT_EQ(mask->mastRect, (Rect{440, 910, 200, 100}));
    // Stretched across its parent, it counts with its set size (the offsets), here 0 x 0.
    rt->Stretch();
    mask->OnMaskRectShow(*rt);
    EXPECT_EQ(mask->mastRect, (Rect{540, 960, 0, 0}));
}

// Guards against edges counted on the wrong side and a hidden mask still catching the pointer.
TEST_F(GuideMaskTest, ContainmentIsHalfOpenAndHiddenLetsAllThrough) {
    Show(1080, {540, 960}, {200, 100}, {0.5f, 0.5f});
    EXPECT_TRUE(mask->IsRaycastLocationValid({440, 910}));    // left-bottom corner
    EXPECT_TRUE(mask->IsRaycastLocationValid({440, 1000}));   // left edge
    EXPECT_FALSE(mask->IsRaycastLocationValid({640, 950}));   // right edge
    EXPECT_FALSE(mask->IsRaycastLocationValid({500, 1010}));  // top edge
    mask->OnMaskRectHide();
    EXPECT_EQ(mask->mastRect, Rect{});
    EXPECT_FLOAT_EQ(mask->GetMaterial().GetFloat("_bNeedSet"), 0.0f);
    EXPECT_EQ(mask->GetMaterial().GetVector("_MaskCull"), (Material::Vector4{0, 0, 0, 0}));
    EXPECT_FALSE(mask->IsRaycastLocationValid({0, 0}));
    EXPECT_FALSE(mask->IsRaycastLocationValid({540, 960}));
}

// Guards against the filter not reaching the UI's pointer routing: the mask takes the
// pointer inside its rectangle and a button under it gets it everywhere else.
TEST_F(GuideMaskTest, PointerRoutingHonoursTheFilter) {
    GameObject* canvas = engine->world.Find("Canvas");
    GameObject* under = engine->world.CreateObject("Under", canvas);
    under->SetSiblingIndex(0);  // drawn (and hit) below the mask
    under->AddComponent<RectTransform>()->Stretch();
    under->AddComponent<Image>();
    auto* ui = engine->Get<UiSystem>();
    Show(1080, {540, 960}, {200, 100}, {0.5f, 0.5f});
    // Screen points are y down: UI (540, 960) is screen (540, 960); UI (100, 100) is (100, 1820).
    EXPECT_EQ(ui->Raycast({540, 960}), &mask->gameObject());
    EXPECT_EQ(ui->Raycast({100, 1820}), under);
    mask->OnMaskRectHide();
    EXPECT_EQ(ui->Raycast({540, 960}), under);
}

// Guards against a scene without the scaler crashing the mask; it falls back to the design width.
TEST_F(GuideMaskTest, MissingScalerWarnsAndUsesDesignWidth) {
    engine->world.Find("Canvas")->SetName("Other");
    LogCapture log;
    Show(1080, {540, 960}, {200, 100}, {0.5f, 0.5f});
    EXPECT_TRUE(log.Contains("no canvas scaler"));
    EXPECT_EQ(mask->mastRect, (Rect{440, 910, 200, 100}));
}
