#pragma once
// Timed routines on C++20 coroutines. A routine runs at once up to its first wait,
// then resumes in the frame step for routines (or at the end of the frame for
// EndOfFrame). It ends when its body returns, when it is stopped, or when its
// owner's lifetime token expires; nothing dangles.
//
//   Routine Blink(Image* img) { for (;;) { img->SetAlpha(0); co_await WaitSeconds{0.5f}; ... } }
//   engine.routines.Start(obj->Lifetime(), Blink(img));
#include "platform/core/lifetime.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace hs {

struct WaitSeconds { float seconds; bool realtime = false; };
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until, While };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float remaining = 0;
        bool realtime = false;
        std::uint64_t frame = 0;  // the frame a NextFrame wait was made in
        std::function<bool()> condition;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w) { wait = WaitKind::Seconds; remaining = w.seconds; realtime = w.realtime; return {}; }
        std::suspend_always await_transform(NextFrame) { wait = WaitKind::NextFrame; return {}; }
        std::suspend_always await_transform(EndOfFrame) { wait = WaitKind::EndOfFrame; return {}; }
        std::suspend_always await_transform(WaitUntil w) { wait = WaitKind::Until; condition = std::move(w.condition); return {}; }
        std::suspend_always await_transform(WaitWhile w) { wait = WaitKind::While; condition = std::move(w.condition); return {}; }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept { if (this != &o) { Reset(); m_h = o.m_h; o.m_h = {}; } return *this; }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { Handle h = m_h; m_h = {}; return h; }
    explicit operator bool() const { return static_cast<bool>(m_h); }

private:
    void Reset() { if (m_h) m_h.destroy(); m_h = {}; }
    Handle m_h;
};

using RoutineId = std::uint64_t;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the routine up to its first wait. Answers 0 when it finished at once.
    RoutineId Start(LifetimeRef owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Lifetime& owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // Frame step for routines: resumes those whose wait is over.
    void Tick(std::uint64_t frame, float deltaTime, float realDeltaTime);
    // End of the frame: resumes EndOfFrame waits.
    void TickEndOfFrame(std::uint64_t frame);
    void Clear();

    void SetFrame(std::uint64_t frame) { m_frame = frame; }

    // Seconds of real time until some routine's wait may end: 0 when one waits for a
    // frame or a condition (checked every frame); infinity when none waits at all.
    // Game-time waits count at `timeScale` (0: paused, they never come due).
    double NextDueSeconds(float timeScale) const;

private:
    struct Entry {
        RoutineId id;
        LifetimeRef owner;
        bool hasOwner;
        Routine::Handle h;
        bool stopped = false;
    };
    bool Ready(Entry& e, float dt, float realDt, bool endOfFrame);
    void Resume(Entry& e);
    void Sweep();

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;  // started while ticking; joins after the tick
    bool m_ticking = false;
    RoutineId m_next = 1;
    std::uint64_t m_frame = 0;
};

} // namespace hs
