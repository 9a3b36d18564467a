/*
 * Drives coroutines: Start runs a body to its first wait, Tick and TickEndOfFrame resume entries
 * whose wait is over, and Sweep destroys those that were stopped or lost their owner. During a
 * pass m_ticking sends new routines to m_pending and turns stops into marks, so m_entries keeps
 * its size while it is walked. Sweep then cleans up and merges the lists. Each wait is stamped
 * with m_frame, which decides when it is first checked.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <limits>

namespace hs {

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Handles do not free their coroutines, so each is destroyed before the lists are emptied.
void RoutineScheduler::Clear() {
    for (auto& e : m_entries) if (e.h) e.h.destroy();
    for (auto& e : m_pending) if (e.h) e.h.destroy();
    m_entries.clear();
    m_pending.clear();
}

RoutineId RoutineScheduler::Start(LifetimeRef owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    // An empty token means no owner, so the expiry checks elsewhere skip this entry.
    const bool hasOwner = !owner.expired();
    Entry e{m_next++, std::move(owner), hasOwner, h};
    e.h.promise().frame = m_frame;
    Resume(e);
    if (!e.h) return 0;
    RoutineId id = e.id;
    (m_ticking ? m_pending : m_entries).push_back(std::move(e));
    return id;
}

void RoutineScheduler::Resume(Entry& e) {
    auto& p = e.h.promise();
    // The old wait is reset before resuming, because the body sets its next one while it runs.
    p.wait = Routine::WaitKind::None;
    p.condition = nullptr;
    e.h.resume();
    // The final suspend keeps a finished coroutine allocated until it is destroyed here; the null
    // handle makes Sweep drop the entry.
    if (e.h.done()) {
        e.h.destroy();
        e.h = {};
        return;
    }
    e.h.promise().frame = m_frame;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto* v : {&m_entries, &m_pending})
        for (auto& e : *v)
            if (e.id == id) e.stopped = true;
    // During a tick a routine may be stopping itself, and a running coroutine must not be
    // destroyed; the sweep after the tick does it.
    if (!m_ticking) Sweep();
}

// When neither token orders before the other, both share one control block; this comparison still
// works after expiry.
void RoutineScheduler::StopAll(const Lifetime& owner) {
    for (auto* v : {&m_entries, &m_pending})
        for (auto& e : *v)
            if (e.hasOwner && !e.owner.owner_before(owner) && !owner.owner_before(e.owner)) e.stopped = true;
    if (!m_ticking) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto* v : {&m_entries, &m_pending})
        for (auto& e : *v)
            if (e.id == id) return !e.stopped && e.h && !(e.hasOwner && e.owner.expired());
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (auto* v : {&m_entries, &m_pending})
        for (auto& e : *v)
            if (!e.stopped && e.h && !(e.hasOwner && e.owner.expired())) ++n;
    return n;
}

bool RoutineScheduler::Ready(Entry& e, float dt, float realDt, bool endOfFrame) {
    auto& p = e.h.promise();
    using K = Routine::WaitKind;
    // This comes before the frame test, so an EndOfFrame wait begun in this frame can end in it.
    if (endOfFrame) return p.wait == K::EndOfFrame;
    // A wait begun in this frame is first checked in the next one.
    if (p.frame >= m_frame) return false;
    switch (p.wait) {
    case K::None: return true;
    case K::Seconds:
        // A 0.25 s wait with 0.1 s frames leaves 0.15, 0.05, then -0.05, so it ends on the third
        // check.
        p.remaining -= p.realtime ? realDt : dt;
        return p.remaining <= 0;
    case K::NextFrame: return true;
    case K::EndOfFrame: return false;
    case K::Until: return p.condition && p.condition();
    case K::While: return !(p.condition && p.condition());
    }
    return false;
}

void RoutineScheduler::Tick(std::uint64_t frame, float dt, float realDt) {
    m_frame = frame;
    m_ticking = true;
    // Index loop: Start() during the tick goes to m_pending, so m_entries never grows here.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.stopped || !e.h) continue;
        if (e.hasOwner && e.owner.expired()) { e.stopped = true; continue; }
        if (Ready(e, dt, realDt, false)) Resume(m_entries[i]);
    }
    m_ticking = false;
    Sweep();
}

void RoutineScheduler::TickEndOfFrame(std::uint64_t frame) {
    m_frame = frame;
    m_ticking = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.stopped || !e.h) continue;
        if (e.hasOwner && e.owner.expired()) { e.stopped = true; continue; }
        if (Ready(e, 0, 0, true)) Resume(m_entries[i]);
    }
    m_ticking = false;
    Sweep();
}

double RoutineScheduler::NextDueSeconds(float timeScale) const {
    double due = std::numeric_limits<double>::infinity();
    using K = Routine::WaitKind;
    for (auto* v : {&m_entries, &m_pending})
        for (const auto& e : *v) {
            if (e.stopped || !e.h || (e.hasOwner && e.owner.expired())) continue;
            const auto& p = e.h.promise();
            if (p.wait != K::Seconds) return 0;
            // Game-time waits are converted to real time: 2 s left at scale 0.5 is due in 4 s.
            if (p.realtime) due = std::min(due, std::max(0.0, double(p.remaining)));
            else if (timeScale > 0) due = std::min(due, std::max(0.0, double(p.remaining) / timeScale));
        }
    return due;
}

void RoutineScheduler::Sweep() {
    for (auto& e : m_entries)
        if (e.h && (e.stopped || (e.hasOwner && e.owner.expired()))) { e.h.destroy(); e.h = {}; }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.h; }), m_entries.end());
    // Pending routines join after m_entries is compacted, keeping the order they were added in.
    for (auto& e : m_pending) {
        if (e.h && (e.stopped || (e.hasOwner && e.owner.expired()))) { e.h.destroy(); e.h = {}; }
        if (e.h) m_entries.push_back(std::move(e));
    }
    m_pending.clear();
}

} // namespace hs
