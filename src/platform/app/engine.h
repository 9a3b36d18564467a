#pragma once
// The engine: every platform service of one game run, and the frame in its fixed order.
//
// Frame order (tests rely on it):
//  1 time  2 input  3 event bus  4 procedure  5 forms + scene components
//  6 routines  7 tweens  8 physics  9 render  10 end of frame (waits, destruction)
// Loads (resources, scenes) complete at the start of a frame, before input.
#include "platform/core/event_bus.h"
#include "platform/core/procedure.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/core/type_key.h"
#include "platform/core/world.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class ResourceLoader;
class DataTableStore;

// Services and game components kept by the engine, looked up by type.
class Service {
public:
    virtual ~Service() = default;
};

enum class FramePhase { Loads, Input, Forms, Physics, Render, EndOfFrame };

// The player left the game (window focus lost, tab hidden, phone app in the background)
// or came back. Delivered on the bus like any event, in the frame that follows the change.
struct AppBackgroundEvent : EventOf<AppBackgroundEvent> {
    explicit AppBackgroundEvent(bool inBackground) : InBackground(inBackground) {}
    bool InBackground;
};

struct EngineOptions {
    std::string contentRoot;     // folder holding "Assets"; empty: find it
    std::string dataPath;        // persistent data folder; must be set
    std::uint32_t seed = 20261223u;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the latest made and not yet destroyed).
    static Engine* Current();

    const EngineOptions& Options() const { return m_options; }
    const std::string& PersistentDataPath() const { return m_options.dataPath; }
    bool Headless() const { return m_options.headless; }

    GameTime time;
    Random random;
    EventBus events;
    ProcedureManager procedures;
    RoutineScheduler routines;
    TweenManager tweens;
    World world;
    std::unique_ptr<ResourceLoader> resources;
    std::unique_ptr<DataTableStore> dataTables;

    // Typed registry of further services and the game's components. Added ones live
    // until the engine goes, destroyed in reverse order of adding.
    template <typename T, typename... A>
    T* Add(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        m_services.push_back({KeyOf<T>(), raw, std::move(p)});
        return raw;
    }
    template <typename T>
    T* Get() const {
        for (auto& s : m_services)
            if (s.key == KeyOf<T>()) return static_cast<T*>(s.raw);
        return nullptr;
    }

    // Hooks that services register for their phase, called in registration order.
    using PhaseFn = std::function<void(float deltaTime, float realDeltaTime)>;
    void AddPhase(FramePhase phase, PhaseFn fn);

    // One frame with this much real time passed. A stall longer than
    // GameTime::MaxFrameSeconds counts as that much, unless the loop chose to wait that
    // long (`waitedOnPurpose`): then clocks count the real time that passed.
    void Frame(float realSeconds, bool waitedOnPurpose = false);

    // When the next frame is needed. Anything that counts time without changing the
    // screen asks during a frame: KeepAwake for the next frame at the usual pace, WakeIn
    // for a frame no later than that many real seconds from now.
    void KeepAwake() { WakeIn(0); }
    void WakeIn(double realSeconds) { if (realSeconds < m_wakeIn) m_wakeIn = realSeconds < 0 ? 0 : realSeconds; }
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
    // Leaves the active procedure (shutdown) and asks the app to stop.
    void Shutdown();
    bool ShutdownRequested() const { return m_shutdown; }

    // Leaving and coming back. While in the background every frame passes no time, so
    // clocks, dialogue reveal and waits stand still. The app runs one more frame after
    // going to the background (it delivers the event: a mini-game opens its pause panel,
    // the music fades) and then sleeps while Sleeping() says so.
    void SetInBackground(bool inBackground);
    bool InBackground() const { return m_background; }
    bool Sleeping() const { return m_background && !m_backgroundFramePending; }

    // Base service: game speed, pause, resume.
    void ResetNormalGameSpeed() { time.SetTimeScale(1); }
    void SetGameSpeed(float s) { time.SetTimeScale(s); }
    void PauseGame() { time.SetPaused(true); }
    void ResumeGame() { time.SetPaused(false); }

private:
    struct Entry {
        TypeKey key;
        void* raw;  // the T*, so Get works where T is only declared
        std::unique_ptr<Service> ptr;
    };
    void RunPhase(FramePhase phase, float dt, float realDt);

    EngineOptions m_options;
    std::vector<Entry> m_services;
    std::vector<std::pair<FramePhase, PhaseFn>> m_phases;
    bool m_shutdown = false;
    bool m_background = false;
    bool m_backgroundFramePending = false;
    WakePlan PlanWake(bool switched);
    static constexpr int kMaxRushedFrames = 30;
    double m_wakeIn = 0;
    int m_rushed = 0;
    WakePlan m_plan;
};

} // namespace hs
