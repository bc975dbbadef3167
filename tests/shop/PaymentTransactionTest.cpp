// A payment writes the coins taken and the sum paid; the store must never hold one without the
// other. Every flush of a real SQLite store is checked from a second connection on the same file,
// as a restarted game would read it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/SqlitePrefsStore.h"
#include "production/MachineFixture.h"
#include "progression/MachineActivator2.h"

namespace gf::machines_test {
namespace {

namespace fs = std::filesystem;

// Hands every call to a SQLite store and, after each flush, reads the file afresh.
class CheckedSqlitePrefs final : public platform::PrefsStore {
  public:
    using Check = std::function<void(platform::PrefsStore& reopened)>;
    // The path is moved into _path and _store then opens _path, so the parameter itself must not
    // be read after the first initializer. An empty check is allowed: Flush then only counts.
    CheckedSqlitePrefs(std::string path, Check check)
        : _path(std::move(path)),
          _store(platform::SqlitePrefsStore::Open(_path, nullptr)),
          _check(std::move(check)) {}

    // Reads and writes go straight to the wrapped store and trigger no check; Flush alone compares
    // the file.
    bool HasKey(std::string_view key) const override { return _store->HasKey(key); }
    int GetInt(std::string_view key, int defaultValue) const override {
        return _store->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _store->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _store->GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { _store->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { _store->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        _store->SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { _store->DeleteKey(key); }
    void DeleteAll() override { _store->DeleteAll(); }
    // The real flush comes first, so the second connection reads what that flush left on disk. The
    // counter goes up even when the flush fails, and the caller gets the status of the real flush,
    // whatever the check finds.
    platform::Status Flush() override {
        const platform::Status status = _store->Flush();
        ++flushes;
        // If the file can't be reopened the check is skipped without an error; the payment test
        // would still notice, because its list of totals would come out short.
        auto reopened = platform::SqlitePrefsStore::Open(_path, nullptr);
        if (reopened && _check)
            _check(*reopened);
        return status;
    }
    std::vector<platform::PrefEntry> Entries() const override { return _store->Entries(); }

    int flushes = 0;

  private:
    // Must stay declared before _store: members are initialized in declaration order, and _store
    // is opened from this one.
    std::string _path;
    std::unique_ptr<platform::SqlitePrefsStore> _store;
    Check _check;
};

class PaymentTransactionTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        std::random_device random;
        _dir = fs::temp_directory_path() /
               ("gf-payment-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        // create_directory returns false for a directory that already exists, so a test can't
        // start on files left by another run.
        ASSERT_TRUE(fs::create_directory(_dir));
    }
    void TearDown() override {
        MachineTest::TearDown();
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of the teardown.
        fs::remove_all(_dir, ignored);
    }
    std::string Path() const { return (_dir / "prefs.sqlite").string(); }

    fs::path _dir;
};

TEST_F(PaymentTransactionTest, EveryFlushOfAPaymentHoldsTheCoinsTakenTogetherWithTheSumPaid) {
    {
        // The inner scope closes this connection before the checked store opens the same file.
        auto seed = platform::SqlitePrefsStore::Open(Path(), nullptr);
        ASSERT_NE(seed, nullptr);
        seed->SetInt("CoinsCount", 5000);
        ASSERT_TRUE(seed->Flush().ok());
    }
    // With 5000 coins and a payment of 167, a flush holding both gives 4833 + 167 = 5000. Coins
    // alone would give 4833, the sum alone 5167, so either half shows up as a wrong total.
    std::vector<int> totals;  // coins + sum paid, as each flush left the file
    auto prefs = std::make_unique<CheckedSqlitePrefs>(Path(), [&](platform::PrefsStore& file) {
        // No sum is stored before the first payment, so a missing one counts as 0.
        totals.push_back(file.GetInt("CoinsCount", -1) + file.GetInt("ShopCurrentSum", 0));
    });
    // Taken before the pointer is moved away; the move hands over ownership but leaves the object
    // where it is.
    CheckedSqlitePrefs& store = *prefs;
    RestartWorld(std::move(prefs));
    Load({{"objects",
           {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
            MachineObject("Pump", "Machine", {{"_defaultOpen", true}}),
            {{"name", "Shop"},
             {"children",
              {{{"name", "Activator"},
                {"components",
                 {{{"type", "MachineActivator2"}, {"_machine", "/Pump"}, {"_cost", 1000}}}}}}}},
            {{"name", "Zone"},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
               {{"type", "SpendMoneyArea"},
                {"_machineActivator", "/Shop/Activator"},
                {"_takePoint", "/Zone"}}}}}}}});
    Frames(1);
    platform::GameObject* player = world.CreateObject("Player");
    player->AddComponent<platform::BoxCollider>();
    player->AddComponent<platform::Body>();
    player->AddComponent<Player>()->SetEnabled(false);

    // Drops what loading the scene flushed; flushesBefore does the same for the count, so only the
    // payment is measured.
    totals.clear();
    const int flushesBefore = store.flushes;
    const auto& activator = Get<MachineActivator2>("Shop/Activator");
    // Stops at the first frame with a sum, before a second payment can add to it. The time limit
    // turns a payment that never comes into a failed assertion instead of an endless loop.
    while (activator.CurrentSum() == 0 && world.time().time() < 2.0)
        world.Step(kFrame);
    ASSERT_EQ(activator.CurrentSum(), 167);
    EXPECT_EQ(store.flushes - flushesBefore, 1) << "one payment, one transaction";
    EXPECT_EQ(totals, (std::vector<int>{5000}));

    auto reopened = platform::SqlitePrefsStore::Open(Path(), nullptr);
    ASSERT_NE(reopened, nullptr);
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(reopened->GetInt("CoinsCount", -1), 4833);
    EXPECT_EQ(reopened->GetInt("ShopCurrentSum", -1), 167);
}

TEST_F(PaymentTransactionTest,
       SaveBatchesNestAndFlushOnceAtTheEndOfTheOutermostOnlyIfSomethingChanged) {
    auto prefs = std::make_unique<CheckedSqlitePrefs>(Path(), nullptr);
    CheckedSqlitePrefs& store = *prefs;
    RestartWorld(std::move(prefs));
    GameVariables& variables = *world.CreateObject("GameVariables")->AddComponent<GameVariables>();
    { GameVariables::SaveBatch idle(variables); }
    EXPECT_EQ(store.flushes, 0) << "nothing saved, nothing flushed";
    {
        // Ends at the closing brace of this block, after the inner batch, and its end brings the
        // single flush counted below.
        GameVariables::SaveBatch outer(variables);
        variables.SaveInt("A", 1);
        {
            GameVariables::SaveBatch inner(variables);
            variables.AddCoins(20);
        }
        EXPECT_EQ(store.flushes, 0) << "the inner batch leaves the flush to the outer one";
        // A second connection sees only flushed data, so "A" is still absent although SaveInt has
        // already run.
        auto file = platform::SqlitePrefsStore::Open(Path(), nullptr);
        EXPECT_FALSE(file->HasKey("A"));
    }
    EXPECT_EQ(store.flushes, 1);
    auto file = platform::SqlitePrefsStore::Open(Path(), nullptr);
    EXPECT_EQ(file->GetInt("A", -1), 1);
    EXPECT_EQ(file->GetInt("CoinsCount", -1), 20);
    // Both batches have ended, so this save brings its own flush: 1 + 1 = 2.
    variables.SaveInt("B", 2);
    EXPECT_EQ(store.flushes, 2) << "without a batch every save flushes at once";
}

}  // namespace
}  // namespace gf::machines_test
