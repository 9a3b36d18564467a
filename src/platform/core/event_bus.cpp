/*
 * Stores fired events and delivers them in batches to the handlers registered for their type id.
 * Dispatch looks up the handlers anew for each event, so one event's handler can subscribe another
 * for the next event in the same batch. Subscription ids count up from 1 without reuse, so an old
 * id can not match a newer handler.
 */
#include "platform/core/event_bus.h"

#include <algorithm>
#include <atomic>

namespace hs {

int NextEventTypeId() {
    // Being local to the function, the counter is ready even when EventId statics in other source
    // files call this during static initialization.
    static std::atomic<int> next{1};
    return next++;
}

SubscriptionId EventBus::Subscribe(int eventId, EventHandler handler) {
    SubscriptionId id = m_next++;
    m_handlers.push_back({id, eventId, std::make_shared<EventHandler>(std::move(handler))});
    return id;
}

bool EventBus::Unsubscribe(SubscriptionId id) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [&](const Handler& h) { return h.id == id; });
    if (it == m_handlers.end()) return false;
    m_handlers.erase(it);
    return true;
}

bool EventBus::Check(int eventId) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(), [&](const Handler& h) { return h.eventId == eventId; });
}

void EventBus::Fire(const void* sender, std::unique_ptr<GameEventArgs> e) {
    // Null events stop here, because Dispatch calls Id() on each entry unchecked.
    if (e) m_queue.push_back({sender, std::move(e)});
}

void EventBus::Dispatch() {
    if (m_queue.empty()) return;
    // Swap out the queue so events fired by handlers wait for the next frame.
    std::vector<Queued> batch;
    batch.swap(m_queue);
    std::vector<Handler> targets;
    for (Queued& q : batch) {
        const int eventId = q.event->Id();
        // The copies share the function object, so a handler may unsubscribe itself while running,
        // or grow m_handlers, without pulling the callable or the loop from under the call.
        targets.clear();
        for (const Handler& h : m_handlers)
            if (h.eventId == eventId) targets.push_back(h);
        for (const Handler& h : targets) {
            // A handler removed by an earlier one in this delivery is not called.
            bool still = std::any_of(m_handlers.begin(), m_handlers.end(), [&](const Handler& x) { return x.id == h.id; });
            if (still) (*h.fn)(q.sender, *q.event);
        }
    }
}

void EventBus::Clear() {
    m_queue.clear();
    m_handlers.clear();
}

void Subscriptions::Clear() {
    if (m_bus)
        for (SubscriptionId id : m_ids) m_bus->Unsubscribe(id);
    m_ids.clear();
}

} // namespace hs
