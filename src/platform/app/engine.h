#pragma once
// The engine: every platform service of one game run, and the frame in its fixed order.
// Code that only looks services up includes engine_services.h instead.
//
// Frame order (tests rely on it):
//  1 time  2 input  3 event bus  4 procedure  5 forms + scene components
//  6 routines  7 tweens  8 physics  9 render  10 end of frame (waits, destruction)
// Loads (resources, scenes) complete at the start of a frame, before input.
#include "platform/app/engine_services.h"

namespace hs {

class Engine : public EngineServices {
public:
    explicit Engine(EngineOptions options);
    ~Engine();

    // The engine of the running game (the latest made and not yet destroyed).
    static Engine* Current();

    // One frame with this much real time passed. A stall longer than
    // GameTime::MaxFrameSeconds counts as that much, unless the loop chose to wait that
    // long (`waitedOnPurpose`): then clocks count the real time that passed.
    void Frame(float realSeconds, bool waitedOnPurpose = false);

    // When the next frame is needed (see KeepAwake and WakeIn).
    enum class Wake {
        Now,        // work is waiting (loads, a procedure switch, queued events): no pacing
        NextFrame,  // something is moving: the next frame at the display's pace
        Later,      // nothing is due before `seconds` (or input)
        Input,      // nothing is due at all: wait for input
    };
    struct WakePlan {
        Wake wake = Wake::Now;
        double seconds = 0;
    };
    // Asked after a frame by the loop that runs frames.
    WakePlan NextWake() const { return m_plan; }

    // Leaving and coming back. While in the background every frame passes no time, so
    // clocks, dialogue reveal and waits stand still. The app runs one more frame after
    // going to the background (it delivers the event: a mini-game opens its pause panel,
    // the music fades) and then sleeps while Sleeping() says so.
    void SetInBackground(bool inBackground);
    bool InBackground() const { return m_background; }
    bool Sleeping() const { return m_background && !m_backgroundFramePending; }

private:
    void RunPhase(FramePhase phase, float dt, float realDt);

    bool m_background = false;
    bool m_backgroundFramePending = false;
    WakePlan PlanWake(bool switched);
    static constexpr int kMaxRushedFrames = 30;
    int m_rushed = 0;
    WakePlan m_plan;
};

} // namespace hs
