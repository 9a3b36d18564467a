#pragma once
// What the game and the services see of the engine: its services, the typed registry,
// the frame hooks, wake requests, shutdown and game speed. The frame itself, the wake
// plan and leaving for the background are Engine's (engine.h), which only the apps,
// the composition root and tests need: a change there does not rebuild the game.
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
#include <utility>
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

// Only an Engine is ever one of these.
class EngineServices {
public:
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // The engine of the running game (the latest made and not yet destroyed).
    static EngineServices* Current();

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

    // When the next frame is needed. Anything that counts time without changing the
    // screen asks during a frame: KeepAwake for the next frame at the usual pace, WakeIn
    // for a frame no later than that many real seconds from now.
    void KeepAwake() { WakeIn(0); }
    void WakeIn(double realSeconds) { if (realSeconds < m_wakeIn) m_wakeIn = realSeconds < 0 ? 0 : realSeconds; }

    // Leaves the active procedure (shutdown) and asks the app to stop.
    void Shutdown();
    bool ShutdownRequested() const { return m_shutdown; }

    // Base service: game speed, pause, resume.
    void ResetNormalGameSpeed() { time.SetTimeScale(1); }
    void SetGameSpeed(float s) { time.SetTimeScale(s); }
    void PauseGame() { time.SetPaused(true); }
    void ResumeGame() { time.SetPaused(false); }

protected:
    explicit EngineServices(EngineOptions options);
    ~EngineServices();

    struct Entry {
        TypeKey key;
        void* raw;  // the T*, so Get works where T is only declared
        std::unique_ptr<Service> ptr;
    };

    EngineOptions m_options;
    std::vector<Entry> m_services;
    std::vector<std::pair<FramePhase, PhaseFn>> m_phases;
    bool m_shutdown = false;
    double m_wakeIn = 0;
};

} // namespace hs
