// Killing the game in the middle of paying for a machine loses no coin. The real executable pays
// for the machine of tests/content/kill_mid_payment.json in six steps, paced so that the steps lie
// a good fraction of a second apart. The test watches the store from a read-only connection,
// often enough to catch a payment half written, kills the process with SIGKILL as soon as either
// value shows a chosen step, then reads the store as the next start of the game reads it and
// starts the game again on it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ProcessRunner.h"
#include "support/FileBytes.h"
#include "support/ShippedGame.h"

extern char** environ;

namespace gf::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kPaymentLevel = kSourceDir + "/tests/content/kill_mid_payment.json";

// What the fixture sells, in payments of a sixth, and what the player has before paying.
constexpr int kPrice = 600'000;
constexpr int kPayment = kPrice / 6;
constexpr int kCoinsBefore = 1'000'000;
const std::string kCoinsKey = "CoinsCount";
const std::string kPaidKey = "KillTestMachineBlankCurrentSum";
const std::string kCreatedKey = "_Machine-KillTestMachineIsCreated";

// The fixture pays every 0.15 s of game time; at half speed that is 0.3 s of wall time between
// two payments, room enough to kill in between on a busy machine.
const std::string kSpeed = "0.5";
// Bounds a run that the test failed to kill.
const std::string kRunLimit = "20";
constexpr auto kWaitLimit = 10s;
// Shorter than one commit of the store, so that a reading would fall between two commits of
// one payment if it made two.
constexpr auto kPollInterval = 100us;
// Game time of the start after the kill: enough for the five payments left and the machine's
// creation 0.7 s after the last one.
const std::string kRestartSeconds = "3";

// The game started in the background, so that the test holds its pid; its stdout and stderr go
// to one log file. Killed with SIGKILL if it still runs when the object goes.
class GameProcess {
  public:
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& log) {
        std::vector<std::string> all = {GF_EXECUTABLE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&_pid, GF_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (Running())
            Kill();
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return _pid > 0; }

    bool Running() {
        if (_pid <= 0 || _ended)
            return false;
        _ended = waitpid(_pid, &_status, WNOHANG) == _pid;
        return !_ended;
    }

    // Kills it with SIGKILL and waits for its end; the wait status.
    int Kill() {
        kill(_pid, SIGKILL);
        while (!_ended && waitpid(_pid, &_status, 0) == -1 && errno == EINTR) {
        }
        _ended = true;
        return _status;
    }

  private:
    pid_t _pid = -1;
    bool _ended = false;
    int _status = 0;
};

// The coins and the sum paid, as one reading of the store found them.
struct Snapshot {
    int coins = -1;
    int paid = 0;  // no key yet: nothing paid
};

// A read-only connection on the game's store, looking at it while the game writes. Both values
// come from one statement, so from one committed state of the file.
class StoreWatcher {
  public:
    explicit StoreWatcher(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(_db, 1000);
        sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs WHERE key IN (?1, ?2)", -1, &_read,
                           nullptr);
        sqlite3_bind_text(_read, 1, kCoinsKey.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(_read, 2, kPaidKey.c_str(), -1, SQLITE_STATIC);
    }
    ~StoreWatcher() {
        sqlite3_finalize(_read);
        sqlite3_close(_db);
    }
    StoreWatcher(const StoreWatcher&) = delete;
    StoreWatcher& operator=(const StoreWatcher&) = delete;

    bool opened() const { return _read != nullptr; }

    // Nothing when the file could not be read this time (the game holds a lock a moment).
    std::optional<Snapshot> Read() {
        if (_read == nullptr)
            return std::nullopt;
        Snapshot snapshot;
        int rc;
        while ((rc = sqlite3_step(_read)) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(_read, 0));
            (key == kCoinsKey ? snapshot.coins : snapshot.paid) = sqlite3_column_int(_read, 1);
        }
        sqlite3_reset(_read);
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return snapshot;
    }

  private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _read = nullptr;
};

// The store as the game opens it at its start, through `gadget_factory prefs`; a damaged file
// would be reported on stderr and set aside.
struct Stored {
    int exitCode = -1;
    std::string err;
    std::map<std::string, int> ints;

    int Int(const std::string& key, int fallback) const {
        const auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
};

Stored ReadStore(const TempDir& data) {
    const ProcessResult listed = RunGame("prefs --data-dir " + Quote(data.str()));
    Stored stored{listed.exitCode, listed.err, {}};
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string key, type, value;
        std::getline(fields, key, '\t');
        std::getline(fields, type, '\t');
        std::getline(fields, value);
        if (type == "int")
            stored.ints[key] = std::stoi(value);
    }
    return stored;
}

// One game of the table: its folder, the running process, a watcher on its store, and what the
// watcher saw until the kill.
struct KilledGame {
    int paymentsBeforeKill = 0;
    TempDir data;
    std::unique_ptr<GameProcess> process;
    std::unique_ptr<StoreWatcher> store;
    Snapshot seen;
    std::vector<std::string> unbalanced;  // readings where coins + paid was not the coins before
    std::optional<int> killStatus;

    std::string Log() const { return ReadBytes(data.path() / "game.log"); }
};

TEST(KillMidPaymentTest, KillingTheGameMidPaymentLosesNoCoinAndTheNextStartPaysTheRest) {
    // The games of the table pay at once, each in its own folder, so the waits overlap.
    std::vector<std::unique_ptr<KilledGame>> games;
    for (const int paymentsBeforeKill : {1, 3, 5}) {
        auto game = std::make_unique<KilledGame>();
        game->paymentsBeforeKill = paymentsBeforeKill;
        ASSERT_EQ(RunGame("prefs --data-dir " + Quote(game->data.str()) + " set " + kCoinsKey +
                          " int " + std::to_string(kCoinsBefore))
                      .exitCode,
                  0);
        games.push_back(std::move(game));
    }
    for (const auto& game : games) {
        game->process = std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--level", kPaymentLevel, "--data-dir",
                                     game->data.str(), "--speed", kSpeed, "--seconds", kRunLimit},
            game->data.path() / "game.log");
        ASSERT_TRUE(game->process->started());
        game->store = std::make_unique<StoreWatcher>((game->data.path() / "prefs.sqlite").string());
        ASSERT_TRUE(game->store->opened());
    }

    const auto deadline = Clock::now() + kWaitLimit;
    for (bool waiting = true; waiting && Clock::now() < deadline;
         std::this_thread::sleep_for(kPollInterval)) {
        waiting = false;
        for (const auto& game : games) {
            if (game->killStatus || !game->process->Running())
                continue;
            waiting = true;
            const std::optional<Snapshot> now = game->store->Read();
            if (!now)
                continue;
            game->seen = *now;
            if (now->coins + now->paid != kCoinsBefore) {
                game->unbalanced.push_back(std::to_string(now->coins) + " coins + " +
                                           std::to_string(now->paid) + " paid");
            }
            // A kill on the first of the two values to change: were the coins taken in a commit
            // of their own, it would come right between that commit and the sum's.
            const int target = game->paymentsBeforeKill * kPayment;
            if (now->paid >= target || kCoinsBefore - now->coins >= target)
                game->killStatus = game->process->Kill();
        }
    }

    for (const auto& game : games) {
        SCOPED_TRACE("killed after payment " + std::to_string(game->paymentsBeforeKill));
        ASSERT_TRUE(game->killStatus.has_value())
            << "not killed in time: the store showed " << game->seen.paid << " paid\n"
            << game->Log();
        ASSERT_TRUE(WIFSIGNALED(*game->killStatus) && WTERMSIG(*game->killStatus) == SIGKILL)
            << *game->killStatus;
        game->store.reset();
        EXPECT_TRUE(game->unbalanced.empty()) << "the running game's store was seen with "
                                              << testing::PrintToString(game->unbalanced);

        const Stored killed = ReadStore(game->data);
        ASSERT_EQ(killed.exitCode, 0) << killed.err;
        EXPECT_EQ(killed.err, "") << "the killed game's store opens cleanly";
        const int paid = killed.Int(kPaidKey, 0);
        EXPECT_GT(paid, 0);
        EXPECT_LT(paid, kPrice) << "the kill came after the last payment";
        EXPECT_EQ(paid % kPayment, 0) << "only whole payments are stored";
        EXPECT_EQ(killed.Int(kCoinsKey, -1) + paid, kCoinsBefore);
        EXPECT_EQ(killed.Int(kCreatedKey, -1), 0);

        const ProcessResult restart =
            RunGame("--headless --level " + Quote(kPaymentLevel) + " --data-dir " +
                    Quote(game->data.str()) + " --seconds " + kRestartSeconds);
        ASSERT_EQ(restart.exitCode, 0) << restart.err;
        EXPECT_EQ(restart.err, "");
        const Stored bought = ReadStore(game->data);
        ASSERT_EQ(bought.exitCode, 0) << bought.err;
        EXPECT_EQ(bought.Int(kPaidKey, -1), kPrice) << "the restarted game pays the rest";
        EXPECT_EQ(bought.Int(kCoinsKey, -1), kCoinsBefore - kPrice);
        EXPECT_EQ(bought.Int(kCreatedKey, -1), 1) << "the machine is saved as created";
    }
}

}  // namespace
}  // namespace gf::test
