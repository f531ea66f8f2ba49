#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, CallsInOrderAndRemovesByHandle) {
    Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_TRUE(event.Remove(a));
    EXPECT_FALSE(event.Remove(a));
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

// Callbacks that change the subscriptions while the event runs: a removed one that has not run yet is
// skipped, a new one waits for the next raise.
TEST(Event, SubscriptionsChangedDuringARaise) {
    Event<> event;
    std::vector<std::string> calls;
    EventHandle second = 0;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);
        event.Add([&] { calls.push_back("added"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Event, CopiesStartWithoutSubscribers) {
    Event<> event;
    int calls = 0;
    event.Add([&] { ++calls; });
    Event<> copy = event;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(copy.Empty());
    event.Clear();
    event.Invoke();
    EXPECT_EQ(calls, 0);
}

// A subscription ends its callback when it goes, whether the event is still there, was moved, or went first.
TEST(Event, SubscriptionsUnsubscribeWhenTheyGo) {
    int calls = 0;
    Event<int> event;
    {
        Subscription kept = event.Subscribe([&](int n) { calls += n; });
        Subscription gone = event.Subscribe([&](int n) { calls += 10 * n; });
        gone.Reset();
        event.Invoke(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(event.Count(), 1u);
        Subscription moved = std::move(kept);
        EXPECT_FALSE(kept);
        event.Invoke(1);
        EXPECT_EQ(calls, 2);
    }
    EXPECT_TRUE(event.Empty());

    Subscription outliving;
    {
        Event<int> source;
        outliving = source.Subscribe([&](int n) { calls += n; });
        Event<int> moved = std::move(source);  // the subscriptions go with the subscribers
        moved.Invoke(5);
        EXPECT_EQ(calls, 7);
        outliving.Reset();
        moved.Invoke(5);
        EXPECT_EQ(calls, 7);
        outliving = moved.Subscribe([&](int n) { calls += n; });
    }
    outliving.Reset();  // the event went first: nothing to do
    EXPECT_EQ(calls, 7);
}

}  // namespace
}  // namespace engine
