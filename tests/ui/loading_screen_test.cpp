// The loading screen of a scene switch: the percentage it shows, when it listens, and
// how it leaves after the load completes.
#include "login_fixture.h"

#include "platform/ui/image.h"
#include "player/BuiltinDataComponent.h"
#include "shell/GameEvents.h"
#include "ui/LoadingUI.h"
#include "ui/LoadingUILogic.h"

#include <cmath>
#include <limits>
#include <ostream>

using namespace hs;
using namespace hs::test::meta;

namespace {

struct PercentCase {
    const char* name;
    float fill;
    const char* text;
};
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.name; }

struct PercentText : ::testing::TestWithParam<PercentCase> {};

struct LoadingScreen : MetaScreensTest {
    GameObject* screen = nullptr;
    LoadingUI* loading = nullptr;
    void SetUp() override {
        MetaScreensTest::SetUp();
        screen = engine->Get<BuiltinDataComponent>()->OpenLoadingUI();
        ASSERT_NE(screen, nullptr);
        loading = screen->GetComponent<LoadingUI>();
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(loading->contentText, nullptr);
        ASSERT_NE(loading->bgImage, nullptr);
        ASSERT_NE(loading->progressImg, nullptr);
    }
    bool Gone() const { return engine->Get<BuiltinDataComponent>()->LoadingUI() == nullptr; }
};

} // namespace

// Guards against rounding instead of truncating, and against undefined casts of values
// that are not numbers or do not fit.
TEST_P(PercentText, TruncatesTowardsZero) {
    EXPECT_EQ(LoadingUI::PercentText(GetParam().fill), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentText,
    ::testing::Values(PercentCase{"Nothing", 0.0f, "0%"}, PercentCase{"Half", 0.5f, "50%"},
                      PercentCase{"AlmostDone", 0.999f, "99%"}, PercentCase{"Done", 1.0f, "100%"},
                      PercentCase{"FloatTwentyNine", 0.29f, "29%"}, PercentCase{"Over", 1.5f, "150%"},
                      PercentCase{"Negative", -0.257f, "-25%"},
                      PercentCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "0%"},
                      PercentCase{"Infinite", std::numeric_limits<float>::infinity(), "2147483647%"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the screen not starting empty or not following the switch's progress.
TEST_F(LoadingScreen, StartsEmptyAndShowsTheProgressItHears) {
    EXPECT_EQ(loading->contentText->Text(), "0%");
    EXPECT_FLOAT_EQ(loading->progressImg->fillAmount, 0);
    engine->events.Fire<LoadingUpdateEvent>(nullptr, 0.999f);
    app->Step();
    EXPECT_EQ(loading->contentText->Text(), "99%");
    EXPECT_FLOAT_EQ(loading->progressImg->fillAmount, 0.999f);
}

// Guards against leaving too early or too late: fully visible for half a second after
// completion, gone about half a second later, the bar fading faster than the background.
TEST_F(LoadingScreen, StaysHalfASecondThenFadesOutAndRemovesItself) {
    engine->events.Fire<LoadingCompleteEvent>(nullptr);
    app->Step();
    EXPECT_EQ(loading->contentText->Text(), "100%");
    EXPECT_FLOAT_EQ(loading->progressImg->fillAmount, 1);
    app->StepSeconds(0.45f);
    ASSERT_FALSE(Gone());
    EXPECT_FLOAT_EQ(loading->bgImage->Alpha(), 1);
    EXPECT_FLOAT_EQ(loading->progressImg->Alpha(), 1);
    app->StepSeconds(0.4f);  // 0.85 s: the bar's fade is over, the background's is not
    ASSERT_FALSE(Gone());
    EXPECT_FLOAT_EQ(loading->progressImg->Alpha(), 0);
    EXPECT_GT(loading->bgImage->Alpha(), 0);
    EXPECT_GT(loading->contentText->Alpha(), 0.99f) << "the percentage is not faded";
    EXPECT_TRUE(app->UpdateUntil(12, [&] { return Gone(); }));
}

// Guards against a second completion starting a second way out (two removals).
TEST_F(LoadingScreen, ASecondCompletionChangesNothing) {
    engine->events.Fire<LoadingCompleteEvent>(nullptr);
    app->StepSeconds(0.3f);
    engine->events.Fire<LoadingCompleteEvent>(nullptr);
    app->StepSeconds(0.3f);
    EXPECT_TRUE(loading->Completing());
    EXPECT_TRUE(app->UpdateUntil(60, [&] { return Gone(); }));
    app->Step(5);
}

// Guards against a disabled screen still listening, and a re-enabled one keeping old progress.
TEST_F(LoadingScreen, ListensOnlyWhileEnabled) {
    engine->events.Fire<LoadingUpdateEvent>(nullptr, 0.4f);
    app->Step();
    screen->SetActive(false);
    engine->events.Fire<LoadingUpdateEvent>(nullptr, 0.8f);
    engine->events.Fire<LoadingCompleteEvent>(nullptr);
    app->Step(40);
    EXPECT_EQ(loading->contentText->Text(), "40%");
    EXPECT_FALSE(Gone());
    screen->SetActive(true);
    EXPECT_EQ(loading->contentText->Text(), "0%");
    EXPECT_FLOAT_EQ(loading->progressImg->fillAmount, 0);
}

// Guards against the unused loading form doing anything on completion, or listening
// after it closed.
TEST_F(LoadingScreen, TheLoadingFormOnlyResetsAndCounts) {
    auto* form = Open<LoadingUILogic>(UIFormId::LoadingUI);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->ProgressImage(), nullptr);
    EXPECT_FLOAT_EQ(form->ProgressImage()->fillAmount, 0);
    app->StepSeconds(0.5f);
    EXPECT_GT(form->OpenSeconds(), 0.4f);
    form->Close(true);
    app->Step();
    screen->SetActive(false);  // the screen's own listener aside
    EXPECT_FALSE(engine->events.Check(LoadingCompleteEvent::EventId));
}
