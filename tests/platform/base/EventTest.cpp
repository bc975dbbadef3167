// Multicast callbacks: order, removal, and what a raise sees when handlers change during it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Event.h"

namespace platform {
namespace {

// The token from the first Subscribe is the only way used here to name a handler for removal. The
// first raise gives 1 and 10; once the first handler is gone, the raise with 2 reaches only the
// one that multiplies by ten, so 20 follows.
TEST(EventTest, HandlersAreCalledInSubscriptionOrderUntilRemoved) {
    Event<int> changed;
    std::vector<int> calls;
    const EventToken first = changed.Subscribe([&](int v) { calls.push_back(v); });
    changed.Subscribe([&](int v) { calls.push_back(v * 10); });
    changed.Raise(1);
    changed.Unsubscribe(first);
    changed.Unsubscribe(first);  // a second removal does nothing
    changed.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(changed.HandlerCount(), 1u);
}

TEST(EventTest, ARaiseCallsExactlyTheHandlersPresentWhenItBegan) {
    Event<> event;
    std::vector<char> calls;
    // The first handler captures this by reference, so the token stored after the second Subscribe
    // is the one it removes during the raise.
    EventToken b = 0;
    event.Subscribe([&] {
        calls.push_back('a');
        event.Unsubscribe(b);                            // not reached yet: still called now
        event.Subscribe([&] { calls.push_back('c'); });  // first called by the next raise
    });
    b = event.Subscribe([&] { calls.push_back('b'); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
}

// The outer raise records 0, adds the second handler and raises 1, which reaches both: 1, then
// 101. Back in the outer raise the new handler is not called with 0, so no 100 appears.
TEST(EventTest, ANestedRaiseSeesHandlersAddedBeforeItBegan) {
    Event<int> event;
    std::vector<int> calls;
    bool added = false;
    event.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (!added) {
            added = true;
            event.Subscribe([&](int d) { calls.push_back(100 + d); });
        }
        if (depth == 0)
            event.Raise(1);
    });
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 101}));
}

TEST(EventTest, MemberFunctionsCanBeSubscribed) {
    struct Counter {
        int total = 0;
        void Add(int v) { total += v; }
    } counter;
    Event<int> event;
    event.Subscribe(&counter, &Counter::Add);
    event.Raise(3);
    event.Raise(4);
    EXPECT_EQ(counter.total, 7);
}

}  // namespace
}  // namespace platform
