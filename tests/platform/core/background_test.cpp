// Leaving the app: the engine delivers the change once, passes no time while away and
// lets the app sleep only after the frame that showed the change.
#include "platform/app/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace hs;

namespace {

Routine WaitThenMark(float seconds, bool realtime, bool& done) {
    co_await WaitSeconds{seconds, realtime};
    done = true;
}

struct BackgroundTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hs-background-test";
    std::unique_ptr<Engine> engine;
    std::vector<bool> seen;
    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.string();
        engine = std::make_unique<Engine>(o);
        engine->events.On<AppBackgroundEvent>([this](const void*, const AppBackgroundEvent& e) { seen.push_back(e.InBackground); });
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

// Guards against a clock (game or real time) counting the minutes spent in another app.
TEST_F(BackgroundTest, NoTimePassesWhileAway) {
    auto life = std::make_shared<int>(0);
    bool gameWait = false, realWait = false;
    engine->routines.Start(life, WaitThenMark(0.5f, false, gameWait));
    engine->routines.Start(life, WaitThenMark(0.5f, true, realWait));
    float tweened = 0;
    engine->tweens.To(life, 1.0f, Ease::Linear, [&](float v) { tweened = v; });
    engine->Frame(0.1f);
    const double gameTime = engine->time.Time(), realTime = engine->time.RealTime();
    const float tweenedBefore = tweened;

    engine->SetInBackground(true);
    for (int i = 0; i < 120; ++i) engine->Frame(0.1f);  // an app that does not sleep
    EXPECT_EQ(engine->time.Time(), gameTime);
    EXPECT_EQ(engine->time.RealTime(), realTime);
    EXPECT_FALSE(gameWait);
    EXPECT_FALSE(realWait);
    EXPECT_EQ(tweened, tweenedBefore);

    engine->SetInBackground(false);
    for (int i = 0; i < 6; ++i) engine->Frame(0.1f);
    EXPECT_TRUE(gameWait);
    EXPECT_TRUE(realWait);
    EXPECT_GT(tweened, tweenedBefore);
}

// Guards against the app sleeping before the game saw the change (a pause panel never
// drawn, music never faded), and against repeated focus events pausing twice.
TEST_F(BackgroundTest, OneFrameShowsTheChangeThenTheAppSleeps) {
    EXPECT_FALSE(engine->Sleeping());
    engine->SetInBackground(true);
    engine->SetInBackground(true);  // focus lost and tab hidden both arrive
    EXPECT_TRUE(engine->InBackground());
    EXPECT_FALSE(engine->Sleeping());
    engine->Frame(0.016f);
    EXPECT_TRUE(engine->Sleeping());
    EXPECT_EQ(seen, std::vector<bool>{true});

    engine->SetInBackground(false);
    EXPECT_FALSE(engine->Sleeping());
    engine->Frame(0.016f);
    EXPECT_FALSE(engine->Sleeping());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

} // namespace
