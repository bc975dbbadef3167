// The player's global progress: loading at creation, saving and announcing each change, the level
// run's counters, wiping all data, the single instance and the developer keys.
#include "core/GameVariables.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixture.h"

namespace gf {
namespace {

using platform::Key;
using test::StoredInts;
using Lines = std::vector<std::string>;

// The developer keys work here unless a test turns them off.
class GameVariablesTest : public test::CoreTest {
  protected:
    // Switches the keys on before a test creates its GameVariables, so a test that wants them off
    // has to do so in its own body.
    GameVariablesTest() { world.SetDeveloperKeys(true); }
};

using test::FailingFlushStore;

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa". The part should not be empty, as an empty string matches at every
// position.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(GameVariablesTest, CreationLoadsTheTotalsWithoutSavingOrAnnouncing) {
    struct Case {
        const char* what;
        StoredInts stored;
        int level, coins, extraCoins;
    };
    const std::vector<Case> cases = {
        {"first start, empty store", {}, 1, 0, 0},
        {"all saved", {{"LevelNumber", 4}, {"CoinsCount", 250}, {"ExtraCoinsCount", 7}}, 4, 250, 7},
        {"only coins saved", {{"CoinsCount", 9}}, 1, 9, 0},
    };
    // Every case gets a world and a store of its own, so nothing carries over. The world dies at
    // the end of the pass, and the next pass expects its own component to be the instance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::World run;
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        // The reference is taken before the pointer is moved away. The move passes on ownership
        // but leaves the object where it is, so the test can still inspect the store.
        platform::MemoryPrefsStore& store = *prefs;
        for (const auto& [key, value] : c.stored)
            store.SetInt(key, value);
        // The store has to be in place before the component is added, since the totals are read at
        // creation.
        run.SetPrefs(std::move(prefs));

        auto& vars = *run.CreateObject("GameVariables")->AddComponent<GameVariables>();
        run.Step(1.0f / 60);

        EXPECT_EQ(GameVariables::Instance(), &vars);
        EXPECT_TRUE(vars.gameObject().persistent());
        EXPECT_EQ(vars.LevelNumber(), c.level);
        EXPECT_EQ(vars.CoinsCount(), c.coins);
        EXPECT_EQ(vars.ExtraCoinsCount(), c.extraCoins);
        // Defaults are not written back: an empty store stays empty, and one with only coins keeps
        // its single entry.
        EXPECT_EQ(store.Entries().size(), c.stored.size());
        EXPECT_EQ(store.FlushCount(), 0);
        EXPECT_EQ(bus.Take(), Lines{});
    }
}

// Whatever a damaged or edited store holds, the game starts and plays: the first income and the
// first win work from the nearest value in range, and the load says so once.
TEST_F(GameVariablesTest, AStoredTotalOutOfRangeIsClampedOnLoadAndPlaysOn) {
    // Each case damages one key and leaves the other two missing, so those load their defaults of
    // 1, 0 and 0.
    struct Case {
        const char* key;
        int stored;
        int level, coins, extraCoins;  // after loading
    };
    // The lower limits differ: a level of 0 is already out of range and becomes 1, while coins
    // stop at 0. At the top, coins may reach INT_MAX but the level only MaxLevelNumber.
    const std::vector<Case> cases = {
        {"LevelNumber", INT_MIN, 1, 0, 0},
        {"LevelNumber", -200, 1, 0, 0},
        {"LevelNumber", -2, 1, 0, 0},
        {"LevelNumber", 0, 1, 0, 0},
        {"LevelNumber", INT_MAX, GameVariables::MaxLevelNumber, 0, 0},
        {"CoinsCount", INT_MIN, 1, 0, 0},
        {"CoinsCount", -200, 1, 0, 0},
        {"CoinsCount", -2, 1, 0, 0},
        {"CoinsCount", INT_MAX, 1, INT_MAX, 0},
        {"ExtraCoinsCount", INT_MIN, 1, 0, 0},
        {"ExtraCoinsCount", -200, 1, 0, 0},
        {"ExtraCoinsCount", -2, 1, 0, 0},
        {"ExtraCoinsCount", INT_MAX, 1, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        platform::World run;
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        platform::MemoryPrefsStore& store = *prefs;
        store.SetInt(c.key, c.stored);
        run.SetPrefs(std::move(prefs));

        // The capture has to enclose creation and the first step, because the report is made while
        // loading.
        testing::internal::CaptureStderr();
        auto& vars = *run.CreateObject("GameVariables")->AddComponent<GameVariables>();
        run.Step(1.0f / 60);
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ(vars.LevelNumber(), c.level);
        EXPECT_EQ(vars.CoinsCount(), c.coins);
        EXPECT_EQ(vars.ExtraCoinsCount(), c.extraCoins);
        // Every stored value of the table is out of range but INT_MAX coins.
        const bool inRange = c.stored == INT_MAX && std::string(c.key) != "LevelNumber";
        EXPECT_EQ(Occurrences(errors, c.key), inRange ? 0 : 1) << errors;

        // One income and one win.
        StartRun();
        // With INT_MAX coins stored, a sum that wrapped round would turn negative and be refused
        // with an exception. No throw and a total of at least 150 show that the addition stays in
        // range.
        ASSERT_NO_THROW(vars.AddCoins(150));
        ASSERT_NO_THROW(vars.AddExtraCoins(1));
        ASSERT_NO_THROW(vars.IterateLevelNumber());
        // From level 1 the win leads to 2, and from the largest level the number stays above 1 as
        // well, so one check fits all cases.
        EXPECT_GT(vars.LevelNumber(), 1);
        EXPECT_GE(vars.CoinsCount(), 150);
        EXPECT_GE(vars.ExtraCoinsCount(), 1);
        // Store and memory must agree again after the first change, whatever the damaged value
        // was.
        EXPECT_EQ(store.GetInt("LevelNumber", 0), vars.LevelNumber());
        EXPECT_EQ(store.GetInt("CoinsCount", 0), vars.CoinsCount());
    }
}

TEST_F(GameVariablesTest, SettingATotalSavesFlushesAndAnnouncesEvenWhenUnchanged) {
    GameVariables& vars = CreateGameVariables();
    struct Case {
        const char* what;
        std::function<void()> set;
        StoredInts stored;
        Lines announced;
    };
    // The cases share one component and run in this order: "next level" expects 4 because the
    // first case set 3. In the announcements the number before the slash is the total and the one
    // after it is the level's own count.
    const std::vector<Case> cases = {
        {"level", [&] { vars.SetLevelNumber(3); }, {{"LevelNumber", 3}}, {"level 3"}},
        {"unchanged coins", [&] { vars.SetCoinsCount(0); }, {{"CoinsCount", 0}}, {"coins 0/0"}},
        {"extra", [&] { vars.SetExtraCoinsCount(12); }, {{"ExtraCoinsCount", 12}}, {"extra 12/0"}},
        {"next level", [&] { vars.IterateLevelNumber(); }, {{"LevelNumber", 4}}, {"level 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the store leaves the totals in memory alone, so afterwards Stored() shows just
        // the key that the case wrote.
        saved.DeleteAll();
        // Read after the deletion, so that only flushes made by the setter are counted.
        const int flushes = saved.FlushCount();
        c.set();
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(saved.FlushCount(), flushes + 1);
        EXPECT_EQ(bus.Take(), c.announced);
    }
}

TEST_F(GameVariablesTest, ANegativeTotalIsRejectedAndChangesNothing) {
    const StoredInts before = {{"LevelNumber", 2}, {"CoinsCount", 3}, {"ExtraCoinsCount", 1}};
    // Written straight into the store and not through the setters, so the flush count is still 0
    // when the cases begin.
    for (const auto& [key, value] : before)
        saved.SetInt(key, value);
    GameVariables& vars = CreateGameVariables();

    // The setters refuse a negative argument, and the adders refuse a negative result: 3 - 4 and 1
    // - 2 both give -1.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"level -1", [&] { vars.SetLevelNumber(-1); }},
        {"coins -1", [&] { vars.SetCoinsCount(-1); }},
        {"extra coins -5", [&] { vars.SetExtraCoinsCount(-5); }},
        {"adding -4 to 3 coins", [&] { vars.AddCoins(-4); }},
        {"adding -2 to 1 extra coin", [&] { vars.AddExtraCoins(-2); }},
    };
    for (const auto& [what, act] : cases) {
        SCOPED_TRACE(what);
        // Caught by hand because the message is checked as well as the type. An exception of
        // another type would leave this block and fail the test.
        try {
            act();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "value");
        }
        EXPECT_EQ(vars.LevelNumber(), 2);
        EXPECT_EQ(vars.CoinsCount(), 3);
        EXPECT_EQ(vars.ExtraCoinsCount(), 1);
        // The refusal must come before any save, flush or announcement, so the three checks from
        // here on find no trace of the attempt.
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(saved.FlushCount(), 0);
        EXPECT_EQ(bus.Take(), Lines{});
    }

    // During a level run the counter has already taken the amount when the total refuses it.
    StartRun();
    EXPECT_THROW(vars.AddCoins(-4), std::out_of_range);
    EXPECT_EQ(vars.LevelCoinsCount(), -4);
    EXPECT_EQ(vars.CoinsCount(), 3);
}

TEST_F(GameVariablesTest, SpendingSucceedsOnlyWithEnoughCoins) {
    GameVariables& vars = CreateGameVariables();
    struct Case {
        const char* what;
        bool extra;
        int balance, price;
        bool spent;
        int left;
        Lines announced;
    };
    const std::vector<Case> cases = {
        {"coins, exactly enough", false, 5, 5, true, 0, {"coins 0/0"}},
        {"coins, one short", false, 4, 5, false, 4, {}},
        {"extra coins, exactly enough", true, 8, 8, true, 0, {"extra 0/0"}},
        {"extra coins, one short", true, 7, 8, false, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the balance also saves it, which is why the store holds the right amount even
        // when the purchase is refused.
        c.extra ? vars.SetExtraCoinsCount(c.balance) : vars.SetCoinsCount(c.balance);
        // Drops the announcement of the new balance, leaving just what the purchase itself sends.
        bus.Take();
        // A price equal to the balance is accepted and leaves 0. With 4 coins and a price of 5 the
        // call returns false, and neither the total nor the bus changes.
        const bool spent = c.extra ? vars.TrySpendExtraCoins(c.price) : vars.TrySpendCoins(c.price);
        EXPECT_EQ(spent, c.spent);
        EXPECT_EQ(c.extra ? vars.ExtraCoinsCount() : vars.CoinsCount(), c.left);
        EXPECT_EQ(Stored()[c.extra ? "ExtraCoinsCount" : "CoinsCount"], c.left);
        EXPECT_EQ(bus.Take(), c.announced);
    }
}

TEST_F(GameVariablesTest, CoinsCountIntoTheLevelOnlyBetweenRunStartAndEnd) {
    GameVariables& vars = CreateGameVariables();

    vars.AddCoins(5);
    vars.AddExtraCoins(1);
    EXPECT_EQ(bus.Take(), (Lines{"coins 5/0", "extra 1/0"})) << "before the first run";

    StartRun();
    // The run start announces both totals itself, so those lines are removed before the earnings
    // are checked.
    bus.Take();
    vars.AddCoins(7);
    vars.AddExtraCoins(2);
    EXPECT_TRUE(vars.TrySpendCoins(4));
    // Traced from 5 coins and 1 extra coin: 5 + 7 = 12 with 7 earned, 1 + 2 = 3 with 2 earned,
    // then 12 - 4 = 8 with the 7 unchanged.
    EXPECT_EQ(bus.Take(), (Lines{"coins 12/7", "extra 3/2", "coins 8/7"}))
        << "spending leaves the level's earnings";

    EndRun();
    vars.AddCoins(1);
    // The total goes from 8 to 9 while the level keeps its 7, so the earnings can still be read
    // after the run, until the next start clears them.
    EXPECT_EQ(bus.Take(), Lines{"coins 9/7"}) << "after the run ended";
    EXPECT_EQ(vars.LevelCoinsCount(), 7);
    EXPECT_EQ(vars.LevelExtraCoinsCount(), 2);
}

TEST_F(GameVariablesTest, ARunStartResetsTheLevelCountersAndAnnouncesBothCoinTotals) {
    GameVariables& vars = CreateGameVariables();
    vars.SetCoinsCount(30);
    StartRun();
    vars.AddCoins(6);
    vars.AddExtraCoins(2);
    bus.Take();

    // No end is sent for the run above: a new start alone is enough to clear the counters, and the
    // totals of 30 + 6 coins and 2 extra coins stay.
    StartRun();
    EXPECT_EQ(vars.LevelCoinsCount(), 0);
    EXPECT_EQ(vars.LevelExtraCoinsCount(), 0);
    EXPECT_EQ(bus.Take(), (Lines{"coins 36/0", "extra 2/0"}));

    StartRun();
    EXPECT_EQ(bus.Take(), (Lines{"coins 36/0", "extra 2/0"})) << "also when nothing changed";
}

TEST_F(GameVariablesTest, CleanAllDataWipesTheWholeStoreAndResetsTheTotalsInMemory) {
    saved.SetInt("LevelNumber", 5);
    saved.SetInt("CoinsCount", 80);
    // This key and the next are not among the three totals. They are here to show that the wipe
    // empties the whole store and not just the keys of this class.
    saved.SetInt("_Machine-DyeMachineIsOpen", 1);
    saved.SetInt("SpeedBoard_Level", 3);
    GameVariables& vars = CreateGameVariables();
    StartRun();
    vars.AddCoins(5);
    vars.AddExtraCoins(4);
    bus.Take();
    // Read after the additions, since each of them saves and flushes.
    const int flushes = saved.FlushCount();

    vars.CleanAllData();

    EXPECT_EQ(Stored(), StoredInts{});
    EXPECT_EQ(saved.FlushCount(), flushes + 1);
    EXPECT_EQ(world.log().Count("DELETE ALL"), 1);
    // The level had earned 5 coins and 4 extra coins, so the zeros after the slashes show that the
    // counters are cleared before the totals are announced.
    EXPECT_EQ(bus.Take(), (Lines{"level 1", "coins 0/0", "extra 0/0"}));
    EXPECT_EQ(vars.LevelNumber(), 1);
    EXPECT_EQ(vars.CoinsCount(), 0);
    EXPECT_EQ(vars.ExtraCoinsCount(), 0);
    EXPECT_EQ(vars.LevelCoinsCount(), 0);
    EXPECT_EQ(vars.LevelExtraCoinsCount(), 0);
    // The ordinary setters save what they set, so a reset that left its values behind would put
    // keys back into the emptied store.
    Frames();
    EXPECT_EQ(Stored(), StoredInts{}) << "the reset totals are not saved";
}

TEST_F(GameVariablesTest, ALaterCopyDestroysItselfAndTheFirstStaysTheInstance) {
    GameVariables& first = CreateGameVariables("GameVariables");
    // Stored after the first component has loaded, so the first stays at 0 coins. A copy that
    // loaded would show 40.
    saved.SetInt("CoinsCount", 40);
    GameVariables& copy = CreateGameVariables("GameVariables (2)");

    EXPECT_EQ(GameVariables::Instance(), &first);
    // The copy is marked as destroyed at once but can still be read here. It leaves the world when
    // the next frames run.
    EXPECT_TRUE(copy.gameObject().destroyed());
    EXPECT_FALSE(copy.gameObject().persistent());
    EXPECT_EQ(copy.CoinsCount(), 0) << "the copy loads nothing";
    // One listener in total means that the copy never subscribed. A second one would handle each
    // run start twice.
    EXPECT_EQ(EventManager::ListenerCount<GameStartEvent>(), 1u);

    world.input().KeyDown(Key::M);  // the copy must not react in its last frame either
    Frames();
    world.input().KeyUp(Key::M);
    EXPECT_EQ(world.Find("GameVariables (2)"), nullptr);
    EXPECT_EQ(GameVariables::Instance(), &first);
    // Exactly one gift on top of the 0 coins loaded at creation; the 40 in the store came too late
    // to count.
    EXPECT_EQ(first.CoinsCount(), 10'000'000);
    EXPECT_EQ(EventManager::ListenerCount<GameOverEvent>(), 1u);

    // Removing the real instance must clear the pointer and both subscriptions, or later events
    // would reach a destroyed component.
    world.Destroy(&first.gameObject());
    Frames();
    EXPECT_EQ(GameVariables::Instance(), nullptr);
    EXPECT_EQ(EventManager::ListenerCount<GameStartEvent>(), 0u);
    EXPECT_EQ(EventManager::ListenerCount<GameOverEvent>(), 0u);
}

TEST_F(GameVariablesTest, DeveloperKeysGiveCoinsAndWipeTheData) {
    GameVariables& vars = CreateGameVariables();
    StartRun();
    Frames();

    Press(Key::M);
    EXPECT_EQ(vars.CoinsCount(), 10'000'000);
    // A run is in progress, so the gift counts into the level as well as the total.
    EXPECT_EQ(vars.LevelCoinsCount(), 10'000'000);
    EXPECT_EQ(vars.ExtraCoinsCount(), 0);

    // E is held down before M is pressed, because it works as a modifier and is looked at when M
    // goes down.
    world.input().KeyDown(Key::E);
    Frames(2);
    EXPECT_EQ(vars.ExtraCoinsCount(), 0) << "E alone gives nothing";
    Press(Key::M);
    world.input().KeyUp(Key::E);
    EXPECT_EQ(vars.CoinsCount(), 20'000'000) << "E+M gives coins too";
    EXPECT_EQ(vars.ExtraCoinsCount(), 10);
    EXPECT_EQ(vars.LevelExtraCoinsCount(), 10);

    // M stays down for three frames but adds 10,000,000 once: the reaction is to the key going
    // down, not to its being held.
    world.input().KeyDown(Key::M);
    Frames(3);
    world.input().KeyUp(Key::M);
    EXPECT_EQ(vars.CoinsCount(), 30'000'000) << "a held key gives once";
    EXPECT_EQ(Stored(), (StoredInts{{"CoinsCount", 30'000'000}, {"ExtraCoinsCount", 10}}));

    Press(Key::N);
    EXPECT_EQ(Stored(), StoredInts{});
    EXPECT_EQ(world.log().Count("DELETE ALL"), 1);
    EXPECT_EQ(vars.CoinsCount(), 0);
}

TEST_F(GameVariablesTest, WithoutDeveloperKeysNAndMDoNothing) {
    // Overrides the fixture's constructor, before the component exists.
    world.SetDeveloperKeys(false);
    GameVariables& vars = CreateGameVariables();
    StartRun();
    Frames();
    // A total other than 0 lets either key show itself: M would raise it and N would clear it.
    vars.SetCoinsCount(500);
    world.input().KeyDown(Key::E);
    Press(Key::M);
    Press(Key::N);
    world.input().KeyUp(Key::E);
    EXPECT_EQ(vars.CoinsCount(), 500);
    EXPECT_EQ(vars.ExtraCoinsCount(), 0);
    EXPECT_EQ(Stored(), (StoredInts{{"CoinsCount", 500}}));
    EXPECT_EQ(world.log().Count("DELETE ALL"), 0);
}

TEST_F(GameVariablesTest, TypedSavesAreFlushedAndMissingKeysLoadTheirDefaults) {
    GameVariables& vars = CreateGameVariables();
    vars.SaveInt("Hired", 3);
    vars.SaveFloat("Volume", 0.5f);
    vars.SaveString("Name", "Ada");
    // One flush for each save, with no batching.
    EXPECT_EQ(saved.FlushCount(), 3);

    // Start values that differ from both the stored values and the defaults, so a load that wrote
    // nothing would be noticed.
    int i = -1;
    float f = -1.0f;
    std::string s = "?";
    EXPECT_TRUE(vars.TryLoadInt("Hired", i));
    EXPECT_TRUE(vars.TryLoadFloat("Volume", f));
    EXPECT_TRUE(vars.TryLoadString("Name", s));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(s, "Ada");
    // The fallback of 9 is ignored because the key exists.
    EXPECT_EQ(vars.LoadInt("Hired", 9), 3);
    EXPECT_EQ(vars.LoadFloat("Volume", 9.0f), 0.5f);
    EXPECT_EQ(vars.LoadString("Name", "Bob"), "Ada");

    // The variables still hold 3, 0.5 and "Ada" here. A failed load overwrites them with 0, 0 and
    // an empty string, so a caller cannot keep a default in the variable and must use the Load
    // call with a fallback for that.
    EXPECT_FALSE(vars.TryLoadInt("Missing", i));
    EXPECT_FALSE(vars.TryLoadFloat("Missing", f));
    EXPECT_FALSE(vars.TryLoadString("Missing", s));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(s, "");
    EXPECT_EQ(vars.LoadInt("Missing", 9), 9);
    EXPECT_EQ(vars.LoadFloat("Missing", 9.0f), 9.0f);
    EXPECT_EQ(vars.LoadString("Missing", "Bob"), "Bob");
}

TEST_F(GameVariablesTest, AFailingFlushKeepsTheGameGoingAndIsReportedOncePerOutage) {
    auto prefs = std::make_unique<FailingFlushStore>();
    FailingFlushStore& disk = *prefs;
    // Replaces the fixture's store before the component is created, so that loading and saving
    // both use the failing one.
    world.SetPrefs(std::move(prefs));
    GameVariables& vars = CreateGameVariables();

    testing::internal::CaptureStderr();
    // The four saves fail, fail, succeed and fail. The second failure belongs to the same outage
    // and stays silent, while the success ends it, so the fourth save is reported again: two
    // reports in all.
    vars.SetCoinsCount(5);
    vars.AddCoins(1);
    disk.failFlush = false;
    vars.AddCoins(1);
    disk.failFlush = true;
    vars.AddCoins(1);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(vars.CoinsCount(), 8);
    // The flush failed, yet the store already has the new value: 5 + 1 + 1 + 1 = 8. Writing a
    // value and flushing it are separate steps.
    EXPECT_EQ(disk.GetInt("CoinsCount", 0), 8);
    EXPECT_EQ(Occurrences(errors, "prefs.db: disk full"), 2) << errors;
}

}  // namespace
}  // namespace gf
