#include "platform/core/routine.h"
#include "platform/core/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hs;

namespace {

// Drives a scheduler like the engine's frame does: tick, then end of frame.
struct Frames {
    RoutineScheduler s;
    std::uint64_t frame = 0;
    void Step(float dt = 0.1f) {
        ++frame;
        s.SetFrame(frame);
        s.Tick(frame, dt, dt);
        s.TickEndOfFrame(frame);
    }
};

Routine Recorder(std::vector<std::string>& log, std::uint64_t& frame) {
    log.push_back("start@" + std::to_string(frame));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(frame));
    co_await WaitSeconds{0.25f};
    log.push_back("secs@" + std::to_string(frame));
    co_await EndOfFrame{};
    log.push_back("eof@" + std::to_string(frame));
}

Routine Forever(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame{};
    }
}

Routine StartsAnother(RoutineScheduler& s, Lifetime& life, int& count) {
    co_await NextFrame{};
    // Starting routines from inside a tick must not disturb the running list.
    for (int i = 0; i < 50; ++i) s.Start(life, Forever(count));
    co_await NextFrame{};
}

} // namespace

// Guards against waits resuming a frame early or late.
TEST(Routines, WaitsResumeInTheRightFrames) {
    Frames f;
    std::vector<std::string> log;
    f.s.Start({}, Recorder(log, f.frame));
    EXPECT_EQ(log, std::vector<std::string>{"start@0"});
    for (int i = 0; i < 6; ++i) f.Step(0.1f);
    // next frame = 1; 0.25 s at 0.1 s a frame is over in frame 4; EndOfFrame the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "next@1", "secs@4", "eof@4"}));
    EXPECT_EQ(f.s.Count(), 0u);
}

// Guards against routines outliving their owner (a use-after-free under ASan).
TEST(Routines, StopWithTheirOwner) {
    Frames f;
    int count = 0;
    auto owner = std::make_shared<int>(0);
    f.s.Start(owner, Forever(count));
    f.Step();
    EXPECT_EQ(count, 2);
    owner.reset();
    f.Step();
    f.Step();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(f.s.Count(), 0u);
}

// Guards against Stop/StopAll leaving a routine running.
TEST(Routines, StopAndStopAll) {
    Frames f;
    int a = 0, b = 0;
    auto owner = std::make_shared<int>(0);
    RoutineId ra = f.s.Start(owner, Forever(a));
    f.s.Start(owner, Forever(b));
    f.s.Stop(ra);
    f.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    f.s.StopAll(owner);
    f.Step();
    EXPECT_EQ(b, 2);
}

// Guards against the scheduler growing the list it is iterating (ASan catches it).
TEST(Routines, StartingRoutinesMidTickIsSafe) {
    Frames f;
    int count = 0;
    Lifetime life = std::make_shared<int>(0);
    f.s.Start(life, StartsAnother(f.s, life, count));
    for (int i = 0; i < 3; ++i) f.Step();
    EXPECT_EQ(f.s.Count(), 50u);
    EXPECT_GE(count, 100);
}

// Guards against WaitUntil / WaitWhile checking the wrong way round.
TEST(Routines, UntilAndWhile) {
    Frames f;
    bool flag = false;
    std::vector<std::string> log;
    auto body = [](bool& flag, std::vector<std::string>& log) -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        log.push_back("until");
        co_await WaitWhile{[&] { return flag; }};
        log.push_back("while");
    };
    f.s.Start({}, body(flag, log));
    f.Step();
    EXPECT_TRUE(log.empty());
    flag = true;
    f.Step();
    EXPECT_EQ(log, std::vector<std::string>{"until"});
    f.Step();
    EXPECT_EQ(log.size(), 1u);
    flag = false;
    f.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"until", "while"}));
}

// Guards against easing curves missing their ends or tweens outliving their target.
TEST(Tweens, EaseEndsAndLifetimes) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutCubic, Ease::InOutQuint}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
    }
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);

    TweenManager t;
    auto target = std::make_shared<int>(0);
    float value = 0;
    int done = 0;
    t.To(target, 0.5f, Ease::Linear, [&](float p) { value = p; }, [&] { ++done; });
    t.Tick(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.Tick(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t.Count(), 0u);

    t.To(target, 1, Ease::Linear, [&](float p) { value = p; }, [&] { ++done; });
    target.reset();
    t.Tick(2, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t.Count(), 0u);
}
