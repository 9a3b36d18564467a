// Leaving the app: the engine delivers the change once, passes no time while away and
// lets the app sleep only after the frame that showed the change; the SDL app turns each
// way of leaving into that.
#include "platform/app/engine.h"
#include "platform/app/sdl_app.h"
#include "support/sandbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

using namespace hs;

namespace {

Routine WaitThenMark(float seconds, bool realtime, bool& done) {
    co_await WaitSeconds{seconds, realtime};
    done = true;
}

struct BackgroundTest : ::testing::Test {
    test::Sandbox dir{"background"};
    std::unique_ptr<Engine> engine;
    std::vector<bool> seen;
    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        engine = std::make_unique<Engine>(o);
        engine->events.On<AppBackgroundEvent>([this](const void*, const AppBackgroundEvent& e) { seen.push_back(e.InBackground); });
    }
    void TearDown() override {
        engine.reset();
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

// The window's own events (offscreen video): every way of leaving puts the game in the
// background and only the matching return brings it back.
namespace {

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Leave {
    const char* name;
    SDL_Event away, back;
};
void PrintTo(const Leave& c, std::ostream* os) { *os << c.name; }

struct SdlBackgroundTest : BackgroundTest {
    // SDL's dummy video: no GL driver, whose libraries keep allocations the leak check counts.
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        BackgroundTest::SetUp();
    }
    void TearDown() override {
        BackgroundTest::TearDown();
        SDL_Quit();
    }
};

class SdlLeaving : public SdlBackgroundTest, public ::testing::WithParamInterface<Leave> {};

// Guards against a way of leaving that the game does not notice (a phone call arrives as
// the app going to the background, a switched tab as a hidden window).
TEST_P(SdlLeaving, PutsTheGameAwayUntilTheMatchingReturn) {
    SdlApp app(*engine);
    ASSERT_TRUE(app.Ok()) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    app.PumpEvents();
    ASSERT_FALSE(engine->InBackground());
    SDL_Event away = GetParam().away, back = GetParam().back;
    SDL_PushEvent(&away);
    app.PumpEvents();
    EXPECT_TRUE(engine->InBackground());
    SDL_PushEvent(&back);
    app.PumpEvents();
    EXPECT_FALSE(engine->InBackground());
}

// Guards against the focus coming back to a window that still cannot be seen waking the game.
TEST_F(SdlBackgroundTest, FocusBackWhileHiddenIsNoReturn) {
    SdlApp app(*engine);
    ASSERT_TRUE(app.Ok()) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event ev = WindowEvent(e);
        SDL_PushEvent(&ev);
    }
    app.PumpEvents();
    EXPECT_TRUE(engine->InBackground());
    SDL_Event shown = WindowEvent(SDL_WINDOWEVENT_SHOWN);
    SDL_PushEvent(&shown);
    app.PumpEvents();
    EXPECT_FALSE(engine->InBackground());
}

// Guards against the window loop drawing frames while away, or the first frame back
// counting the time spent away (its wait for the return) on the clocks.
TEST_F(SdlBackgroundTest, TheLoopRunsNoFramesWhileAwayAndComesBackWhereItLeft) {
    SdlApp app(*engine);
    ASSERT_TRUE(app.Ok()) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(app.Step());
    SDL_Delay(20);
    ASSERT_TRUE(app.Step());
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(app.Frames(), 3u) << "one frame shows the change";
    const double realTime = engine->time.RealTime();
    EXPECT_GT(app.WaitBefore(), 0.0) << "then the loop sleeps";
    for (int i = 0; i < 3; ++i) {
        app.Wait(0.01);
        EXPECT_TRUE(app.Step());
    }
    EXPECT_EQ(app.Frames(), 3u);
    SDL_Delay(50);
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(app.Frames(), 4u);
    EXPECT_FALSE(engine->InBackground());
    EXPECT_EQ(engine->time.RealTime(), realTime);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SdlLeaving,
    ::testing::Values(Leave{"FocusLost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                      Leave{"Hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
                      Leave{"Minimized", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
                      Leave{"AppBackground", AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)}),
    [](const ::testing::TestParamInfo<Leave>& i) { return std::string(i.param.name); });

} // namespace
