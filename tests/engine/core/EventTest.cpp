// Multicast events called while their subscribers change: the cases game code meets when a
// handler unsubscribes itself or another (a dialog closing on an event), subscribes more, or
// raises the same event again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::SubscriptionId;

namespace {

TEST(EventTest, SubscribersAddedOrRemovedDuringACallFollowTheCallsRules) {
    Event<int> e;
    std::vector<std::string> calls;
    SubscriptionId second = 0, self = 0;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);                                            // not run yet: skipped
        e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });  // next call
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    self = e.Add([&](int) {
        e.Remove(self);  // removing itself while it runs, then still using its captures
        calls.push_back("self");
    });
    e.Add([&](int v) {
        calls.push_back("last " + std::to_string(v));
        if (v == 1) e.Invoke(2);  // raised again from inside: a whole nested call
    });

    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self", "last 1", "first 2", "last 2",
                                               "late 2"}));
    calls.clear();
    e.Invoke(3);
    EXPECT_EQ(calls.front(), "first 3");
    EXPECT_EQ(e.Count(), 5u) << "first, last and the three late ones";
}

// A handler that subscribes many others moves the subscriber list while it runs; its own
// captures must still be there afterwards (the sanitizer build sees any use after free).
TEST(EventTest, AHandlerThatGrowsTheListKeepsItsOwnState) {
    Event<> e;
    std::string seen;
    // Small enough to live inside its std::function, so moving the list moves the captures.
    e.Add([&e, &seen] {
        for (int i = 0; i < 100; ++i) e.Add([] {});
        seen = "grown";
    });
    e.Invoke();
    EXPECT_EQ(seen, "grown");
    EXPECT_EQ(e.Count(), 101u);
    e.Remove(12345);  // an unknown id is ignored
    e.Remove(0);
    EXPECT_EQ(e.Count(), 101u);
}

}  // namespace
