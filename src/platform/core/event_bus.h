#pragma once
// Queued event bus. Fire() only queues; Dispatch() (once per frame, before the
// procedures update) delivers what was queued before it, in firing order, to the
// handlers subscribed at delivery time, in subscription order. Events fired while
// delivering wait for the next Dispatch().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hs {

// Base of every event. Id() is the type's EventId.
class GameEventArgs {
public:
    virtual ~GameEventArgs() = default;
    virtual int Id() const = 0;
    virtual void Clear() {}
};

// One distinct id per type for the run; never stored anywhere.
int NextEventTypeId();

// Derive as `struct MyEvent : EventOf<MyEvent> { ... };` to get EventId and Id().
template <typename T>
class EventOf : public GameEventArgs {
public:
    static inline const int EventId = NextEventTypeId();
    int Id() const override { return EventId; }
};

using EventHandler = std::function<void(const void* sender, const GameEventArgs& e)>;
using SubscriptionId = std::uint64_t;

class EventBus {
public:
    SubscriptionId Subscribe(int eventId, EventHandler handler);
    // Typed convenience: the handler gets the concrete event.
    template <typename E, typename F>
    SubscriptionId On(F&& f) {
        return Subscribe(E::EventId, [fn = std::forward<F>(f)](const void* s, const GameEventArgs& e) {
            fn(s, static_cast<const E&>(e));
        });
    }
    // Answers false when the id is not (or no longer) subscribed.
    bool Unsubscribe(SubscriptionId id);
    bool Check(int eventId) const;  // anyone subscribed to this id?

    void Fire(const void* sender, std::unique_ptr<GameEventArgs> e);
    template <typename E, typename... A>
    void Fire(const void* sender, A&&... args) {
        Fire(sender, std::make_unique<E>(std::forward<A>(args)...));
    }

    void Dispatch();
    std::size_t QueuedCount() const { return m_queue.size(); }
    void Clear();  // drops queued events and every handler (shutdown)

private:
    struct Handler {
        SubscriptionId id;
        int eventId;
        std::shared_ptr<EventHandler> fn;
    };
    struct Queued {
        const void* sender;
        std::unique_ptr<GameEventArgs> event;
    };
    std::vector<Handler> m_handlers;  // in subscription order
    std::vector<Queued> m_queue;
    SubscriptionId m_next = 1;
};

// Holds subscriptions and drops them together (on leave, on close, on destroy).
class Subscriptions {
public:
    explicit Subscriptions(EventBus* bus = nullptr) : m_bus(bus) {}
    ~Subscriptions() { Clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    void Bind(EventBus* bus) { if (m_bus != bus) { Clear(); m_bus = bus; } }
    void Add(SubscriptionId id) { m_ids.push_back(id); }
    template <typename E, typename F>
    void On(F&& f) { m_ids.push_back(m_bus->On<E>(std::forward<F>(f))); }
    void Subscribe(int eventId, EventHandler h) { m_ids.push_back(m_bus->Subscribe(eventId, std::move(h))); }
    void Clear();
    bool Empty() const { return m_ids.empty(); }

private:
    EventBus* m_bus;
    std::vector<SubscriptionId> m_ids;
};

} // namespace hs
