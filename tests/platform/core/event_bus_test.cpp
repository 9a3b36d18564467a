#include "platform/core/event_bus.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hs;

namespace {
struct Ping : EventOf<Ping> {
    int value;
    explicit Ping(int v) : value(v) {}
};
struct Pong : EventOf<Pong> {};

struct Bus : ::testing::Test {
    EventBus bus;
    std::vector<std::string> seen;
};
} // namespace

// Guards against two event types sharing an id (handlers would get the wrong type).
TEST_F(Bus, EventTypesHaveDistinctStableIds) {
    EXPECT_NE(Ping::EventId, Pong::EventId);
    EXPECT_EQ(Ping(1).Id(), Ping::EventId);
    EXPECT_EQ(Ping(2).Id(), Ping(3).Id());
}

// Guards against delivery out of subscription order.
TEST_F(Bus, HandlersRunInSubscriptionOrder) {
    bus.On<Ping>([&](const void*, const Ping& p) { seen.push_back(fmt::format("a{}", p.value)); });
    bus.On<Ping>([&](const void*, const Ping& p) { seen.push_back(fmt::format("b{}", p.value)); });
    bus.Fire<Ping>(this, 1);
    bus.Fire<Ping>(this, 2);
    bus.Dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

// Guards against immediate delivery: a fired event waits for the next frame's dispatch,
// and reaches a handler that subscribed after the firing.
TEST_F(Bus, FiredEventIsSeenNextDispatchEvenByLaterSubscriber) {
    bus.Fire<Ping>(this, 7);
    EXPECT_TRUE(seen.empty());
    bus.On<Ping>([&](const void*, const Ping& p) { seen.push_back(std::to_string(p.value)); });
    bus.Dispatch();
    EXPECT_EQ(seen, std::vector<std::string>{"7"});
    bus.Dispatch();
    EXPECT_EQ(seen.size(), 1u);
}

// Guards against chains collapsing into one frame: an event fired by a handler waits.
TEST_F(Bus, EventFiredWhileDeliveringWaitsForNextDispatch) {
    bus.On<Ping>([&](const void*, const Ping&) { seen.push_back("ping"); bus.Fire<Pong>(this); });
    bus.On<Pong>([&](const void*, const Pong&) { seen.push_back("pong"); });
    bus.Fire<Ping>(this, 0);
    bus.Dispatch();
    EXPECT_EQ(seen, std::vector<std::string>{"ping"});
    bus.Dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"ping", "pong"}));
}

// Guards against errors for events no one listens to, and against unsubscribed handlers running.
TEST_F(Bus, UnheardEventsDropAndUnsubscribedHandlersStayQuiet) {
    bus.Fire<Pong>(this);
    bus.Dispatch();
    auto id = bus.On<Ping>([&](const void*, const Ping&) { seen.push_back("x"); });
    bus.Fire<Ping>(this, 1);
    EXPECT_TRUE(bus.Unsubscribe(id));
    EXPECT_FALSE(bus.Unsubscribe(id));
    bus.Dispatch();
    EXPECT_TRUE(seen.empty());
}

// Guards against a handler removed mid-delivery still being called, and against a
// handler added mid-delivery seeing the current event.
TEST_F(Bus, ChangesDuringDeliveryApplyAtOnceToRemovalsOnly) {
    SubscriptionId second = 0;
    bus.On<Ping>([&](const void*, const Ping&) {
        seen.push_back("first");
        bus.Unsubscribe(second);
        bus.On<Ping>([&](const void*, const Ping&) { seen.push_back("late"); });
    });
    second = bus.On<Ping>([&](const void*, const Ping&) { seen.push_back("second"); });
    bus.Fire<Ping>(this, 1);
    bus.Dispatch();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

// Guards against Subscriptions leaking handlers past their owner.
TEST_F(Bus, SubscriptionsDropTogether) {
    {
        Subscriptions subs(&bus);
        subs.On<Ping>([&](const void*, const Ping&) { seen.push_back("held"); });
        subs.On<Pong>([&](const void*, const Pong&) { seen.push_back("held"); });
        EXPECT_TRUE(bus.Check(Ping::EventId));
    }
    EXPECT_FALSE(bus.Check(Ping::EventId));
    EXPECT_FALSE(bus.Check(Pong::EventId));
}
