// The loop's wake plan: when a still game may sleep, and that routines and tweens still
// come on time when it does.
#include "platform/app/engine.h"
#include "platform/app/input.h"
#include "platform/app/sdl_app.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/resource_loader.h"
#include "support/sandbox.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace hs;

namespace {

struct IdleLoop : ::testing::Test {
    test::Sandbox dir{"idle-loop"};
    std::unique_ptr<Engine> engine;
    Lifetime owner = std::make_shared<int>(0);
    double clock = 0;   // real seconds the loop let pass
    int frames = 0;

    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        engine = std::make_unique<Engine>(o);
        engine->Frame(0);
    }
    // What a window loop does: a frame, then as long a wait as the plan allows (no
    // input ever comes), waiting `pace` for a next frame. Stops once `until` has passed.
    void RunUntil(double until, double pace = 1.0 / 60.0) {
        while (clock < until) {
            const Engine::WakePlan plan = engine->NextWake();
            double wait = pace;
            if (plan.wake == Engine::Wake::Now) wait = 0;
            else if (plan.wake == Engine::Wake::Later) wait = std::max(pace, plan.seconds);
            else if (plan.wake == Engine::Wake::Input) wait = until - clock;
            clock += wait;
            engine->Frame(static_cast<float>(wait), wait > GameTime::MaxFrameSeconds);
            ++frames;
        }
    }
};

Routine After(float seconds, bool realtime, double& firedAt, const double& clock) {
    co_await WaitSeconds{seconds, realtime};
    firedAt = clock;
}

} // namespace

// Guards against a sleeping loop missing a routine's due time, or sleeping in small
// capped steps (a long wait counted as one tenth of a second would fire far too late).
TEST_F(IdleLoop, ARoutineFiresOnTimeAfterOneLongSleep) {
    for (bool realtime : {false, true}) {
        clock = 0;
        frames = 0;
        double firedAt = -1;
        engine->routines.Start(owner, After(5.0f, realtime, firedAt, clock));
        engine->Frame(0);
        const Engine::WakePlan plan = engine->NextWake();
        ASSERT_EQ(plan.wake, Engine::Wake::Later) << "realtime " << realtime;
        EXPECT_NEAR(plan.seconds, 5.0, 1e-6);
        RunUntil(6.0);
        EXPECT_NEAR(firedAt, 5.0, 1.0 / 60.0) << "realtime " << realtime;
        EXPECT_LE(frames, 3) << "a still game wakes for the routine, not at a frame rate";
        EXPECT_EQ(engine->NextWake().wake, Engine::Wake::Input) << "nothing left to wait for";
    }
}

// Guards against the game clock counting a paused game's waits, or a sleep that never ends.
TEST_F(IdleLoop, AGameTimeWaitDoesNotComeDueWhilePaused) {
    double firedAt = -1;
    engine->routines.Start(owner, After(1.0f, false, firedAt, clock));
    engine->PauseGame();
    engine->Frame(0);
    engine->Frame(0.01f);
    EXPECT_EQ(engine->NextWake().wake, Engine::Wake::Input);
    engine->ResumeGame();
    engine->SetGameSpeed(2);
    engine->Frame(0.01f);
    ASSERT_EQ(engine->NextWake().wake, Engine::Wake::Later);
    EXPECT_NEAR(engine->NextWake().seconds, (1.0 - 0.02) / 2, 1e-3);
}

// Guards against the loop sleeping through a tween: it steps at the frame pace until it
// ends, and lands on its end value at its due time.
TEST_F(IdleLoop, ATweenRunsAtTheFramePaceAndEndsOnTime) {
    float value = 0;
    double doneAt = -1;
    engine->tweens.To(owner, 0.5f, Ease::Linear, [&](float t) { value = t; }, [&] { doneAt = clock; });
    engine->Frame(0);
    EXPECT_EQ(engine->NextWake().wake, Engine::Wake::NextFrame);
    RunUntil(2.0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_NEAR(doneAt, 0.5, 2.0 / 60.0);
    EXPECT_LE(frames, 40) << "30 paced frames for the tween, then sleep";
}

// Guards against anything that counts time without drawing (a game clock, a caret) being
// slept through, and against work in flight (loads, a procedure switch) waiting a frame.
TEST_F(IdleLoop, AskedWakesAndWaitingWorkShapeThePlan) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> during;
        Engine::Wake wake;
        double seconds;
    };
    const Case cases[] = {
        {"nothing", [](Engine&) {}, Engine::Wake::Input, std::numeric_limits<double>::infinity()},
        {"keep awake", [](Engine& e) { e.KeepAwake(); }, Engine::Wake::NextFrame, 0},
        {"wake in", [](Engine& e) { e.WakeIn(0.25); e.WakeIn(0.75); }, Engine::Wake::Later, 0.25},
        {"a load", [](Engine& e) { e.resources->LoadBytes("Assets/none", 0, [](bool, std::string, std::string) {}); },
         Engine::Wake::Now, 0},
    };
    const Case* now = nullptr;
    engine->AddPhase(FramePhase::Forms, [&now, this](float, float) {
        if (now) now->during(*engine);
        now = nullptr;
    });
    for (const Case& c : cases) {
        now = &c;
        engine->Frame(0.01f);
        EXPECT_EQ(engine->NextWake().wake, c.wake) << c.name;
        if (c.wake == Engine::Wake::Later) {
            EXPECT_NEAR(engine->NextWake().seconds, c.seconds, 1e-9) << c.name;
        }
        engine->Frame(0.01f);  // settle: the load completes, the asks were for one frame
        EXPECT_EQ(engine->NextWake().wake, Engine::Wake::Input) << c.name << ", a frame later";
    }
}

// Guards against something that fires every frame spinning the loop unpaced for ever.
TEST_F(IdleLoop, WorkThatNeverEndsIsPacedAfterAStartsWorth) {
    engine->AddPhase(FramePhase::Forms, [this](float, float) {
        engine->resources->LoadBytes("Assets/none", 0, [](bool, std::string, std::string) {});
    });
    int rushed = 0;
    for (int i = 0; i < 100; ++i) {
        engine->Frame(0.001f);
        if (engine->NextWake().wake == Engine::Wake::Now) ++rushed;
    }
    EXPECT_GT(rushed, 10);
    EXPECT_LT(rushed, 40);
    EXPECT_EQ(engine->NextWake().wake, Engine::Wake::NextFrame);
}

// The renderer choice by machine; the log line's words are what a player reports.
TEST(RendererChoice, ForcedWordsAndDisplaysDecide) {
    using K = RendererChoice::Kind;
    struct Case {
        const char* forced;
        const char* video;
        K kind;
        const char* why;
    };
    const Case cases[] = {
        {"software", "x11", K::Software, "asked for"},
        {"GPU", "x11", K::Gpu, "asked for"},
        {"probe", "x11", K::Probe, "asked to check the driver"},
        {"", "offscreen", K::Software, "no display"},
        {"auto", "dummy", K::Software, "no display"},
        {"sparkles", "offscreen", K::Software, "no display"},
    };
    for (const Case& c : cases) {
        const RendererChoice r = ChooseRenderer(c.forced, c.video);
        EXPECT_EQ(r.kind, c.kind) << c.forced << "/" << c.video;
        EXPECT_EQ(r.why, c.why) << c.forced << "/" << c.video;
    }
    EXPECT_TRUE(IsSoftwareGlRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareGlRenderer("Mesa X11 Software Rasterizer"));
    EXPECT_TRUE(IsSoftwareGlRenderer("softpipe"));
    EXPECT_FALSE(IsSoftwareGlRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(IsSoftwareGlRenderer("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
    EXPECT_FALSE(IsSoftwareGlRenderer(""));
}

// Guards against the real window loop waiting a frame's pace (or its old 30 Hz) while
// nothing is due: a still game runs a handful of frames across a half-second wait, the
// routine fires, and the clocks count the real time that passed.
TEST(WindowLoop, SleepsUntilARoutineIsDueAndThenRunsIt) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "offscreen")
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    const test::Sandbox dir("window-loop");
    EngineOptions o;
    o.dataPath = dir.Str();
    o.headless = false;
    Engine engine(o);
    Lifetime owner = std::make_shared<int>(0);
    bool fired = false;
    auto wait = [](bool& done) -> Routine {
        co_await WaitSeconds{0.5f, true};
        done = true;
    };
    {
        SdlAppOptions ao;
        ao.renderer = "software";
        SdlApp app(engine, ao);
        ASSERT_TRUE(app.Ok());
        engine.routines.Start(owner, wait(fired));
        int frames = 0;
        while (!fired && frames < 200 && app.Step()) {
            ++frames;
            app.Wait(1.0);
        }
        EXPECT_TRUE(fired);
        EXPECT_LT(frames, 15) << "about 30 at a 60 Hz pace";
        EXPECT_GE(engine.time.RealTime(), 0.5 - 1e-3) << "the wait counted in full";
        app.Finish();
    }
    SDL_Quit();
}

// Guards against a still screen keeping a coarse first drawing of a scaled picture (the
// splash's logo would not match the login screen drawn over it), and against a still
// screen being drawn more than once more for it.
TEST(WindowLoop, AStillScreenIsRedrawnSmoothOnceAndThenLeftAlone) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "offscreen")
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    const test::Sandbox dir("window-loop");
    EngineOptions o;
    o.dataPath = dir.Str();
    o.headless = false;
    Engine engine(o);
    Renderer* r = InstallRender(engine);
    {
        SdlAppOptions ao;
        ao.renderer = "software";
        SdlApp app(engine, ao);
        ASSERT_TRUE(app.Ok());
        auto* logo = engine.world.CreateObject("Logo")->AddComponent<SpriteRenderer>();
        logo->sprite = "logo";
        logo->size = {12.444f, 6.969f};  // not the size it is kept at: drawn scaled
        for (int i = 0; i < 5; ++i) app.Step();
        EXPECT_EQ(r->DrawnFrames(), 1u) << "a picture loaded in the frame is drawn smooth at once";
        logo->size = {10.0f, 5.6f};  // a known picture at a new size: coarse the first time
        app.Step();
        ASSERT_EQ(r->DrawnFrames(), 2u);
        app.Step();
        EXPECT_EQ(r->DrawnFrames(), 3u) << "drawn again with its smooth copy";
        for (int i = 0; i < 10; ++i) app.Step();
        EXPECT_EQ(r->DrawnFrames(), 3u) << "then the still screen is left alone";
        app.Finish();
    }
    SDL_Quit();
}

// Guards against a loop paced by the browser running a frame on every animation frame of a
// still screen, and against it then missing input or a routine's due time.
TEST(WindowLoop, AnOutsidePacedLoopRunsFramesOnlyWhenDue) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "offscreen")
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    test::Sandbox dir{"window-loop"};
    EngineOptions o;
    o.dataPath = dir.Str();
    o.headless = false;
    Engine engine(o);
    Lifetime owner = std::make_shared<int>(0);
    {
        SdlAppOptions ao;
        ao.renderer = "software";
        SdlApp app(engine, ao);
        ASSERT_TRUE(app.Ok());
        EXPECT_TRUE(app.Due()) << "the first frame is always due";
        for (int i = 0; i < 200 && engine.NextWake().wake != Engine::Wake::Input; ++i) app.Step();
        ASSERT_EQ(engine.NextWake().wake, Engine::Wake::Input);
        SDL_Delay(50);
        EXPECT_FALSE(app.Due()) << "a still screen with nothing due";

        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        EXPECT_TRUE(app.Due()) << "an event is waiting";
        app.Step();
        EXPECT_FALSE(app.Due());
        engine.Get<InputQueue>()->Push(InputEvent{InputEvent::Kind::KeyDown});
        EXPECT_TRUE(app.Due()) << "input the page handed over is waiting";
        app.Step();
        engine.Get<InputQueue>()->Take();  // what the UI does with it

        bool fired = false;
        auto wait = [](bool& done) -> Routine {
            co_await WaitSeconds{0.3f, true};
            done = true;
        };
        engine.routines.Start(owner, wait(fired));
        for (int i = 0; i < 5 && engine.NextWake().wake != Engine::Wake::Later; ++i) app.Step();
        ASSERT_EQ(engine.NextWake().wake, Engine::Wake::Later) << "the routine is waiting";
        const double start = engine.time.RealTime();
        const Uint64 t0 = SDL_GetTicks64();
        int passed = 0;
        while (!app.Due() && SDL_GetTicks64() - t0 < 2000) {
            ++passed;
            SDL_Delay(5);
        }
        EXPECT_GE(SDL_GetTicks64() - t0, 280u) << "not due before the routine is";
        EXPECT_GT(passed, 10);
        app.Step();
        EXPECT_TRUE(fired);
        EXPECT_GE(engine.time.RealTime() - start, 0.3 - 1.0 / 120) << "the frames let pass count in the clock";
        app.Finish();
    }
    SDL_Quit();
}
