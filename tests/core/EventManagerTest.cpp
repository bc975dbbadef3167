/*
 * Checks what a broadcast on the event bus calls, in what order, and what happens when listeners
 * come, go, broadcast or throw while one is running. Listeners write their names into one shared
 * log, so a test subscribes a few of them, broadcasts a shared event and compares the log with the
 * expected names. The bus is reached through static calls and outlives a test, so the fixture
 * empties it before and after each one. Type matching, base classes and kept events have small
 * listeners of their own.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameEventsHandler.h"

#include "AllocationCounter.h"

namespace gf {
namespace {

using Log = std::vector<std::string>;

// A listener that writes its name into a shared log when called, then runs its action once: that
// is how the tests change the bus from inside a broadcast.
struct Probe {
    std::string name;
    Log* log;
    // Optional. It is used up by the first call of whichever handler runs first, not once per
    // handler.
    std::function<void()> action = {};

    void OnStart(GameStartEvent&) { Called(name); }
    // Takes the same event type as OnStart, and the apostrophe keeps the two methods apart in the
    // log.
    void OnStartAgain(GameStartEvent&) { Called(name + "'"); }
    void OnCoins(ChangeCoinsCountEvent&) { Called(name); }

    void Called(const std::string& entry) {
        log->push_back(entry);
        // The exchange empties the member before the action runs, so an action that broadcasts the
        // same event again does not start itself a second time, and one that throws is already
        // gone at the next call. The name is logged first and so stands before anything the action
        // causes.
        if (action)
            std::exchange(action, nullptr)();
    }
};

void Subscribe(Probe& p) {
    EventManager::AddListener(&p, &Probe::OnStart);
}
void Unsubscribe(Probe& p) {
    EventManager::RemoveListener(&p, &Probe::OnStart);
}
void BroadcastStart() {
    EventManager::Broadcast(GameEventsHandler::GameStartEvent());
}
void BroadcastCoins() {
    EventManager::Broadcast(GameEventsHandler::ChangeCoinsCountEvent());
}

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventManager::Clear(); }
    // The probes are members and die after this, so the bus must drop its pointers to them here.
    void TearDown() override { EventManager::Clear(); }

    // Returns a copy of the lines of this one broadcast; whatever was logged before is dropped.
    Log BroadcastStartAndLog() {
        log.clear();
        BroadcastStart();
        return log;
    }

    Log log;
    Probe a{"a", &log}, b{"b", &log}, c{"c", &log}, d{"d", &log};
};

TEST_F(EventManagerTest, HandlerIsIdentifiedByItsOwnerAndMethod) {
    using Method = void (Probe::*)(GameStartEvent&);
    struct Case {
        const char* what;
        std::vector<std::pair<Probe*, Method>> subscriptions;
        Log calls;
        Log callsAfterRemovingTheFirst;
    };
    const std::vector<Case> cases = {
        {"same pair twice", {{&a, &Probe::OnStart}, {&a, &Probe::OnStart}}, {"a"}, {}},
        {"two owners, one method",
         {{&a, &Probe::OnStart}, {&b, &Probe::OnStart}},
         {"a", "b"},
         {"b"}},
        {"subscription order", {{&b, &Probe::OnStart}, {&a, &Probe::OnStart}}, {"b", "a"}, {"a"}},
        {"one owner, two methods",
         {{&a, &Probe::OnStart}, {&a, &Probe::OnStartAgain}},
         {"a", "a'"},
         {"a'"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        // The rows share the probes, and a row can leave a handler behind: the second one ends
        // with "b" still subscribed.
        EventManager::Clear();
        for (const auto& [owner, method] : tc.subscriptions)
            EventManager::AddListener(owner, method);
        EXPECT_EQ(BroadcastStartAndLog(), tc.calls);
        // Each handler logs one line, so the expected calls also give the count: 1 for the same
        // pair twice, 2 for two owners.
        EXPECT_EQ(EventManager::ListenerCount<GameStartEvent>(), tc.calls.size());

        const auto& [owner, method] = tc.subscriptions.front();
        // One removal has to be enough even for the pair that was subscribed twice, which is why
        // that row expects no calls afterwards.
        EventManager::RemoveListener(owner, method);
        EXPECT_EQ(BroadcastStartAndLog(), tc.callsAfterRemovingTheFirst);
    }
}

// The counter is not the first base, so a Composite* and its Counter* are different addresses.
struct Counter {
    int calls = 0;
    void OnStart(GameStartEvent&) { ++calls; }
};
struct Padding {
    virtual ~Padding() = default;
    long long filler = 0;
};
struct Composite : Padding, Counter {};

TEST_F(EventManagerTest, InheritedHandlerIsCalledOnItsOwnBaseWhicheverPointerSubscribedIt) {
    Composite owner;
    EventManager::AddListener(&owner, &Counter::OnStart);
    // The same handler reached through the base pointer. It has to count as a duplicate, so one
    // broadcast gives 1 call and not 2.
    EventManager::AddListener(static_cast<Counter*>(&owner), &Counter::OnStart);
    BroadcastStart();
    EXPECT_EQ(owner.calls, 1);
    // A handler run on the unadjusted Composite address could write into the Padding part instead
    // of the counter.
    EXPECT_EQ(owner.filler, 0);

    // Removal through the base pointer must also match the subscription made through the Composite
    // pointer.
    EventManager::RemoveListener(static_cast<Counter*>(&owner), &Counter::OnStart);
    EXPECT_FALSE(EventManager::HasListeners(typeid(GameStartEvent)));
}

TEST_F(EventManagerTest, RemovingTheLastHandlerForgetsTheTypeUntilSomeoneSubscribesAgain) {
    Subscribe(a);
    ASSERT_TRUE(EventManager::HasListeners(typeid(GameStartEvent)));
    Unsubscribe(a);
    EXPECT_FALSE(EventManager::HasListeners(typeid(GameStartEvent)));
    EXPECT_EQ(BroadcastStartAndLog(), Log{});

    // The same, with the handler leaving during a broadcast.
    Subscribe(a);
    // The only handler leaves while its own broadcast is running, so the type loses its last
    // listener in the middle of a call.
    a.action = [this] { Unsubscribe(a); };
    EXPECT_EQ(BroadcastStartAndLog(), Log{"a"});
    EXPECT_FALSE(EventManager::HasListeners(typeid(GameStartEvent)));

    Subscribe(a);
    EXPECT_EQ(BroadcastStartAndLog(), Log{"a"});
}

TEST_F(EventManagerTest, BroadcastCallsExactlyTheHandlersPresentWhenItBegan) {
    struct Case {
        const char* what;
        std::function<void()> action;  // run by "a" in the first broadcast
        Log second;                    // the first broadcast always calls "a", "b", "c"
    };
    const std::vector<Case> cases = {
        {"a removes itself", [this] { Unsubscribe(a); }, {"b", "c"}},
        {"a removes c, not reached yet", [this] { Unsubscribe(c); }, {"a", "b"}},
        {"a subscribes d", [this] { Subscribe(d); }, {"a", "b", "c", "d"}},
        {"a subscribes d and removes it",
         [this] {
             Subscribe(d);
             Unsubscribe(d);
         },
         {"a", "b", "c"}},
        {"a subscribes itself again", [this] { Subscribe(a); }, {"a", "b", "c"}},
        {"a leaves and comes back",
         [this] {
             // Coming back after leaving gives a new place at the end, hence "b", "c", "a";
             // subscribing while still present, as in the row before, keeps the old place.
             Unsubscribe(a);
             Subscribe(a);
         },
         {"b", "c", "a"}},
        {"a clears the bus", [] { EventManager::Clear(); }, {}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        EventManager::Clear();
        Subscribe(a);
        Subscribe(b);
        Subscribe(c);
        a.action = tc.action;
        // The same for each row, even where "a" removes "c" or clears the bus: a change made
        // during a broadcast shows only in the next one.
        EXPECT_EQ(BroadcastStartAndLog(), (Log{"a", "b", "c"}));
        EXPECT_EQ(BroadcastStartAndLog(), tc.second);
    }
}

TEST_F(EventManagerTest, NestedBroadcastOfAnotherTypeRunsToCompletionBeforeTheOuterGoesOn) {
    Subscribe(a);
    Subscribe(b);
    EventManager::AddListener(&c, &Probe::OnCoins);
    EventManager::AddListener(&d, &Probe::OnCoins);
    a.action = [] { BroadcastCoins(); };
    // "a" logs itself and then broadcasts the coins event, which reaches "c" and "d" before the
    // outer broadcast gets to "b".
    EXPECT_EQ(BroadcastStartAndLog(), (Log{"a", "c", "d", "b"}));
}

TEST_F(EventManagerTest, NestedBroadcastOfTheSameTypeCallsTheHandlersPresentWhenItBegan) {
    Subscribe(a);
    Subscribe(b);
    a.action = [this] {
        Unsubscribe(b);
        Subscribe(d);
        BroadcastStart();  // the action is used up, so the inner call of "a" does not recurse
    };
    // The inner broadcast sees "d" and not "b"; the outer one goes on with "b" and not "d".
    EXPECT_EQ(BroadcastStartAndLog(), (Log{"a", "a", "d", "b"}));
    // With both broadcasts over, the removal of "b" and the arrival of "d" hold for everyone.
    EXPECT_EQ(BroadcastStartAndLog(), (Log{"a", "d"}));
}

TEST_F(EventManagerTest, ThrowingHandlerStopsItsBroadcastsAndLeavesTheBusConsistent) {
    Subscribe(a);
    Subscribe(b);
    Subscribe(c);
    a.action = [this] {
        // Changed before the throw, so the test can see that the removal survives the failure.
        Unsubscribe(c);
        throw std::runtime_error("handler failed");
    };
    log.clear();
    EXPECT_THROW(BroadcastStart(), std::runtime_error);
    EXPECT_EQ(log, Log{"a"});
    EXPECT_FALSE(EventManager::IsBroadcasting());
    // The action was used up by the throwing call, so this broadcast runs through; "b" was skipped
    // before but is still subscribed, and "c" is gone.
    EXPECT_EQ(BroadcastStartAndLog(), (Log{"a", "b"}));

    // Thrown from a nested broadcast, the failure leaves both of them.
    EventManager::AddListener(&d, &Probe::OnCoins);
    a.action = [] { BroadcastCoins(); };
    d.action = [] { throw std::runtime_error("nested handler failed"); };
    log.clear();
    EXPECT_THROW(BroadcastStart(), std::runtime_error);
    // "b" is missing because the exception passes through the outer broadcast too.
    EXPECT_EQ(log, (Log{"a", "d"}));
    EXPECT_FALSE(EventManager::IsBroadcasting());

    Unsubscribe(a);
    Unsubscribe(b);
    EXPECT_FALSE(EventManager::HasListeners(typeid(GameStartEvent)));
    EXPECT_EQ(BroadcastStartAndLog(), Log{});
}

TEST_F(EventManagerTest, UnknownRemovalsAndBroadcastsNobodyHearsAreSilentNoOps) {
    EXPECT_NO_THROW(Unsubscribe(a));
    EXPECT_NO_THROW(BroadcastStart());

    Subscribe(a);
    EventManager::RemoveListener(&b, &Probe::OnStart);       // another owner
    EventManager::RemoveListener(&a, &Probe::OnStartAgain);  // another method
    EventManager::RemoveListener(&a, &Probe::OnCoins);       // another event type
    EXPECT_EQ(BroadcastStartAndLog(), Log{"a"});

    Unsubscribe(a);
    // A second removal, now that the type has no handlers left.
    EXPECT_NO_THROW(Unsubscribe(a));
    EXPECT_EQ(BroadcastStartAndLog(), Log{});
}

// Derives from GameOverEvent so that a match by base class would show up as an extra "over" or
// "any".
struct LocalWinEvent : GameOverEvent {};

struct TypeProbe {
    Log log;
    void OnAny(GameEvent&) { log.push_back("any"); }
    void OnOver(GameOverEvent&) { log.push_back("over"); }
    void OnLocalWin(LocalWinEvent&) { log.push_back("local win"); }
};

TEST_F(EventManagerTest, BroadcastGoesOnlyToHandlersOfTheExactRunTimeType) {
    TypeProbe probe;
    EventManager::AddListener(&probe, &TypeProbe::OnAny);
    EventManager::AddListener(&probe, &TypeProbe::OnOver);
    EventManager::AddListener(&probe, &TypeProbe::OnLocalWin);

    GameEvent plain;
    LocalWinEvent localWin;
    struct Case {
        // A base reference, so each row is broadcast as a GameEvent and only the run-time type can
        // select the handler.
        GameEvent& evt;
        Log calls;
    };
    const std::vector<Case> cases = {
        {plain, {"any"}},
        {GameEventsHandler::GameOverEvent(), {"over"}},
        {localWin, {"local win"}},
        {GameEventsHandler::GameStartEvent(), {}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(typeid(tc.evt).name());
        probe.log.clear();
        EventManager::Broadcast(tc.evt);
        EXPECT_EQ(probe.log, tc.calls);
    }
}

// Keeps the event it was called with, as a listener reading it later would.
struct CoinsKeeper {
    ChangeCoinsCountEvent* kept = nullptr;
    int totalWhenCalled = 0;
    void OnCoins(ChangeCoinsCountEvent& evt) {
        // Only the first call records the total, so it stays at 120 when the second broadcast
        // brings 150.
        if (kept == nullptr)
            totalWhenCalled = evt.TotalValue;
        kept = &evt;
    }
};

TEST_F(EventManagerTest, ListenerKeepingTheSharedEventSeesTheLatestBroadcastValues) {
    CoinsKeeper keeper;
    EventManager::AddListener(&keeper, &CoinsKeeper::OnCoins);
    ChangeCoinsCountEvent& shared = GameEventsHandler::ChangeCoinsCountEvent();
    shared.TotalValue = 120;
    shared.LevelValue = 20;
    EventManager::Broadcast(shared);
    GameEventsHandler::ChangeCoinsCountEvent().TotalValue = 150;
    GameEventsHandler::ChangeCoinsCountEvent().LevelValue = 50;
    EventManager::Broadcast(GameEventsHandler::ChangeCoinsCountEvent());

    // The second broadcast fetched the event anew, so equal addresses show that the accessor
    // returns the same object and that the bus passes it on without copying.
    ASSERT_EQ(keeper.kept, &shared);
    EXPECT_EQ(keeper.totalWhenCalled, 120);
    EXPECT_EQ(keeper.kept->TotalValue, 150);
    EXPECT_EQ(keeper.kept->LevelValue, 50);
}

#if defined(GF_CAN_COUNT_ALLOCATIONS)
using gf::test::AllocationsIn;
#endif

TEST_F(EventManagerTest, SteadyBroadcastsDoNotAllocate) {
#if defined(GF_CAN_COUNT_ALLOCATIONS)
    // Proves that the counter notices an allocation, since otherwise the zero below would mean
    // nothing. A string of 100 characters is too long for the usual in-place buffer.
    ASSERT_GT(AllocationsIn([] { delete new std::string(100, 'x'); }), 0);

    Subscribe(a);
    Subscribe(b);
    EventManager::AddListener(&c, &Probe::OnCoins);
    // Room for the 300 lines logged while counting, so that growth of the log is not blamed on the
    // bus; clearing the log keeps this capacity.
    log.reserve(1000);
    // The first use of the shared events sets them up; steady state starts after it.
    BroadcastStart();
    BroadcastCoins();
    log.clear();
    const int counted = AllocationsIn([] {
        for (int i = 0; i < 100; ++i) {
            BroadcastStart();
            BroadcastCoins();
        }
    });
    EXPECT_EQ(counted, 0);
    // 100 rounds of "a" and "b" for the start event and "c" for the coins make 300 lines, which
    // shows that the handlers really ran.
    EXPECT_EQ(log.size(), 300u);
#else
    GTEST_SKIP() << "allocations are counted through the AddressSanitizer allocator";
#endif
}

}  // namespace
}  // namespace gf
