/*
 * Exercises a SQLite-backed preference store against real database files in a temporary folder
 * made for the running test. Changes go into the open store, are committed by Flush, and are read
 * back by destroying the store and opening the same path again, with Describe turning the entries
 * into comparable lines. Second connections, a trigger, a forked child and deliberately damaged
 * files supply trouble from outside. The fixture shares just the folder and the database path, so
 * whatever passes from one open store to the next goes through the disk.
 */
#include "platform/store/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "PlainSqlite.h"
#include "platform/store/PrefsFolder.h"
#include "support/FileBytes.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using gf::test::ReadBytes;
using gf::test::WriteBytes;
using storetest::RunSql;

// The entries in order, as "key=type:value".
std::vector<std::string> Describe(const PrefsStore& store) {
    std::vector<std::string> lines;
    for (const PrefEntry& entry : store.Entries()) {
        std::ostringstream line;
        // The type name is part of the line because int 7 and float 7 both print as 7 and would
        // otherwise look equal.
        line << entry.key << "=" << PrefTypeName(entry.type()) << ":";
        // Default stream precision is six significant digits, enough for values such as 2.5 but
        // not for telling close floats apart; the round-trip test compares bits instead.
        std::visit([&](const auto& value) { line << value; }, entry.value);
        lines.push_back(line.str());
    }
    return lines;
}

void WriteRandomBytes(const std::string& path) {
    // A fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    WriteBytes(path, bytes);
}

// A real store whose second page is overwritten with junk.
void WriteStoreWithDamagedPage(const std::string& path) {
    {
        // The store must be gone before the bytes are read. When the last connection closes,
        // SQLite normally folds the write-ahead log into the main file, and the main file is what
        // gets damaged below.
        std::string warning;
        // The ASSERT macros return from this helper only, not from the test that called it, which
        // then carries on with whatever file is there.
        auto store = SqlitePrefsStore::Open(path, &warning);
        ASSERT_NE(store, nullptr) << warning;
        // 400 values of 50 bytes are 20,000 bytes before keys and overhead, enough to spread over
        // more than three pages of 4096 bytes.
        for (int i = 0; i < 400; ++i) {
            store->SetString("key" + std::to_string(i), std::string(50, 'v'));
        }
        ASSERT_TRUE(store->Flush().ok());
    }
    std::string bytes = ReadBytes(path);
    // Guards the fill below, whose end at byte 8192 must lie inside the file.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4104 to 8191. Page 1 stays whole, so the file still begins with a valid
    // SQLite header and the damage shows only when the second page is used.
    std::fill(bytes.begin() + 4096 + 8, bytes.begin() + 2 * 4096, '\x5a');
    WriteBytes(path, bytes);
}

class SqlitePrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // The process id and a random number keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("gf-prefs-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so a name clash fails
        // here instead of mixing two tests' files.
        ASSERT_TRUE(fs::create_directory(dir_));
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Opens the store expecting no trouble; throws (failing the test) when it cannot.
    std::unique_ptr<SqlitePrefsStore> OpenClean() {
        // Starts out non-empty so that the check below proves a successful open clears the
        // caller's old text.
        std::string warning = "stale";
        auto store = SqlitePrefsStore::Open(path_, &warning);
        if (store == nullptr) {
            // ASSERT macros need a function returning void, and this one returns the store, so it
            // throws and GoogleTest reports the exception as a failure.
            throw std::runtime_error(warning);
        }
        EXPECT_EQ(warning, "");
        return store;
    }

    // The databases kept aside in the folder (not their -wal and -shm), sorted.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm");
            // rfind with position 0 is a prefix test. The live database has no corrupt- part in
            // its name, so it is never counted.
            if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && !sidecar) {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SqlitePrefsStoreTest, OnlyFlushedChangesSurviveReopening) {
    {
        // The block ends with three changes still pending. Finding the old values after the reopen
        // shows that destroying a store does not flush it.
        auto store = OpenClean();
        store->SetInt("volume", 8);
        store->SetString("name", "Ada");
        ASSERT_TRUE(store->Flush().ok());
        store->SetInt("volume", 9);
        store->SetFloat("unsaved", 1.0f);
        store->DeleteKey("name");
        // Reads see pending changes at once: 9 here, while the file still holds 8.
        EXPECT_EQ(store->GetInt("volume"), 9);
    }
    auto store = OpenClean();
    EXPECT_EQ(Describe(*store), (std::vector<std::string>{"name=string:Ada", "volume=int:8"}));
}

// Each script runs on a store seeded with a few flushed values; the store must show the expected
// entries at once, and again after a single flush and a reopen.
TEST_F(SqlitePrefsStoreTest, ChangesLandOnDiskAsTheStoreShowsThem) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> script;
        std::vector<std::string> expected;
    };
    // Listed in key order, the order in which Entries is expected to return them.
    const std::vector<std::string> seed = {"a=int:1", "b=string:x", "c=float:2.5"};
    const Case cases[] = {
        {"nothing", [](PrefsStore&) {}, seed},
        {"replace type",
         [](PrefsStore& s) { s.SetString("a", "one"); },
         {"a=string:one", "b=string:x", "c=float:2.5"}},
        {"delete one", [](PrefsStore& s) { s.DeleteKey("b"); }, {"a=int:1", "c=float:2.5"}},
        {"delete missing", [](PrefsStore& s) { s.DeleteKey("zz"); }, seed},
        {"delete all", [](PrefsStore& s) { s.DeleteAll(); }, {}},
        {"delete all then set",
         [](PrefsStore& s) {
             // Order matters: if the flush applied the clearing after the set, d would be lost as
             // well.
             s.DeleteAll();
             s.SetInt("d", 4);
         },
         {"d=int:4"}},
        {"set then delete",
         [](PrefsStore& s) {
             s.SetInt("n", 1);
             s.DeleteKey("n");
         },
         seed},
        {"delete then set again",
         [](PrefsStore& s) {
             // The later set has to win over the deletion and bring its new type along, both in
             // memory and in the file.
             s.DeleteKey("a");
             s.SetFloat("a", -1.5f);
         },
         {"a=float:-1.5", "b=string:x", "c=float:2.5"}},
        {"several sets in one flush, sorted by key",
         [](PrefsStore& s) {
             s.SetString("z", "last");
             s.SetInt("a", 10);
             // Keys sort by byte value, not alphabetically: B is 0x42 and comes before a at 0x61,
             // while aa follows its own prefix a.
             s.SetInt("B", 0);
             s.SetFloat("aa", 0.5f);
         },
         {"B=int:0", "a=int:10", "aa=float:0.5", "b=string:x", "c=float:2.5", "z=string:last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case an empty start. On the first pass there is no file yet, which fs::remove
        // reports by returning false rather than by throwing.
        fs::remove(path_);
        {
            auto store = OpenClean();
            store->SetInt("a", 1);
            store->SetString("b", "x");
            store->SetFloat("c", 2.5f);
            // The seed is committed first, so the script's changes meet rows that already exist on
            // disk.
            ASSERT_TRUE(store->Flush().ok());
            c.script(*store);
            // Compared before the flush, so this checks the view in memory; the comparison after
            // the block checks the file.
            EXPECT_EQ(Describe(*store), c.expected);
            Status flushed = store->Flush();
            EXPECT_TRUE(flushed.ok()) << flushed.message();
        }
        // The temporary store lives until the end of this statement, so it is closed again before
        // the next case removes the file.
        EXPECT_EQ(Describe(*OpenClean()), c.expected);
    }
}

TEST_F(SqlitePrefsStoreTest, UnusualKeysAndValuesRoundTrip) {
    // Each text serves as both key and value, so quoting, embedded NULs and length are tried in
    // both columns. The explicit length 10 keeps the six characters after the NUL, which a plain
    // literal would drop.
    const std::string texts[] = {
        "",
        "it's",
        "\"double\" quoted",
        "x'); DROP TABLE prefs; --",
        "semi;colons;",
        "Grüße, 日本語, 🎮",
        std::string("nul\0inside", 10),
        std::string(100000, 'w'),
    };
    const int ints[] = {INT_MIN, -1, 0, INT_MAX};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float floats[] = {-0.0f,        0.1f, FLT_MAX, -FLT_MAX,
                            FLT_TRUE_MIN, kInf, -kInf,   std::nanf("")};
    // Floats are keyed and compared by bit pattern, so -0 and NaN count too.
    auto bits = [](float f) { return std::to_string(std::bit_cast<std::uint32_t>(f)); };
    {
        auto store = OpenClean();
        for (const std::string& text : texts) {
            store->SetString(text, text);
        }
        for (int i : ints) {
            store->SetInt("int " + std::to_string(i), i);
        }
        for (float f : floats) {
            store->SetFloat("float " + bits(f), f);
        }
        ASSERT_TRUE(store->Flush().ok());
    }
    auto store = OpenClean();
    // 8 texts, 4 ints and 8 floats make 20 entries. A smaller count would mean that two keys had
    // been merged, for instance by being cut at the NUL.
    EXPECT_EQ(store->Entries().size(), std::size(texts) + std::size(ints) + std::size(floats));
    for (const std::string& text : texts) {
        EXPECT_EQ(store->GetString(text, "<missing>"), text);
    }
    for (int i : ints) {
        // The fallback 12345 is not among the stored ints, so a missing key cannot pass for a
        // stored value.
        EXPECT_EQ(store->GetInt("int " + std::to_string(i), 12345), i);
    }
    for (float f : floats) {
        EXPECT_EQ(bits(store->GetFloat("float " + bits(f), 12345.0f)), bits(f));
    }
}

// While another connection holds the write lock, an empty flush must still return at once: it
// does not even start a transaction.
TEST_F(SqlitePrefsStoreTest, FlushWithNothingPendingTouchesNothing) {
    auto store = OpenClean();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away; a plain BEGIN would wait for its first write and
    // leave the store free to lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store->Flush().ok());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Rewriting the values a key holds leaves nothing to write: while another connection holds the
// write lock the flush still succeeds at once. A change of type or of sign is a change.
TEST_F(SqlitePrefsStoreTest, SettingAKeyToWhatItHoldsLeavesNothingToFlush) {
    auto store = OpenClean();
    store->SetInt("i", 7);
    store->SetFloat("f", 0.0f);
    store->SetString("s", "text");
    // Commits the baseline that the later sets are compared with.
    ASSERT_TRUE(store->Flush().ok());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("i", 7);
    store->SetFloat("f", 0.0f);
    store->SetString("s", "text");
    EXPECT_TRUE(store->Flush().ok()) << "nothing changed, so nothing waits for the lock";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store->SetInt("i", 8);
    store->SetFloat("n", 7.0f);
    // Same number, other type: n must end as an int although the float 7 was set just before it.
    store->SetInt("n", 7);
    // Key i goes from int 7 to int 8 to float 8. Comparing by number alone would drop the last
    // step.
    store->SetFloat("i", 8.0f);
    // In C++ -0.0f == 0.0f is true, so this change is noticed only if the sign or the bits are
    // compared.
    store->SetFloat("f", -0.0f);
    store->SetString("s", "texts");
    ASSERT_TRUE(store->Flush().ok());
    store.reset();
    auto reopened = OpenClean();
    EXPECT_EQ(Describe(*reopened),
              (std::vector<std::string>{"f=float:-0", "i=float:8", "n=int:7", "s=string:texts"}));
    // An ordinary comparison with zero could not tell -0 from 0; signbit can.
    EXPECT_TRUE(std::signbit(reopened->GetFloat("f")));
}

TEST_F(SqlitePrefsStoreTest, FailedFlushWritesNothingAndRetriesLater) {
    auto store = OpenClean();
    // Another program's trigger makes the second of two writes fail, after the first went in.
    RunSql(path_,
           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' "
           "BEGIN SELECT RAISE(ABORT, 'no room for b'); END");
    // The trigger was added through a separate connection after the store had opened, so the open
    // store has to cope with a schema that changed underneath it.
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    Status failed = store->Flush();
    ASSERT_FALSE(failed.ok());
    // The message must carry both the path and SQLite's own text, so that a log line tells which
    // file failed and why.
    EXPECT_NE(failed.message().find(path_), std::string::npos) << failed.message();
    EXPECT_NE(failed.message().find("no room for b"), std::string::npos) << failed.message();
    // A failed flush leaves the values in memory, and they stay pending for the retry.
    EXPECT_EQ(store->GetInt("a"), 1);

    {
        std::string warning;
        // A second store on the same path sees only what has been committed, whereas asking the
        // first one would show its pending values.
        auto peek = SqlitePrefsStore::Open(path_, &warning);
        ASSERT_NE(peek, nullptr) << warning;
        EXPECT_TRUE(peek->Entries().empty()) << "the first write must have been rolled back";
    }

    RunSql(path_, "DROP TRIGGER refuse");
    // Nothing is set again before this call: the changes kept from the failed flush are what it
    // writes, a as well as b.
    Status retried = store->Flush();
    ASSERT_TRUE(retried.ok()) << retried.message();
    store.reset();
    EXPECT_EQ(Describe(*OpenClean()), (std::vector<std::string>{"a=int:1", "b=int:2"}));
}

// A child process flushes a change and dies without closing the store; the change is there.
TEST_F(SqlitePrefsStoreTest, CrashRightAfterAFlushLosesNothing) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::string warning;
        auto store = SqlitePrefsStore::Open(path_, &warning);
        if (store == nullptr) {
            // _exit skips destructors and exit handlers, so the child neither closes the store nor
            // runs the parent's test cleanup. Code 2 means the open failed, 1 the flush, 0 that
            // both worked.
            _exit(2);
        }
        store->SetInt("coins", 1234);
        store->SetString("profile", "saved");
        const bool flushed = store->Flush().ok();
        // Set after the flush and lost with the process, so it must not turn up in the parent's
        // store.
        store->SetInt("unflushed", 1);
        _exit(flushed ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure the child is gone, along with its file locks, before the parent
    // opens the database.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal killed the child, in which case the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The store was never closed, so the commit still sits in the write-ahead log.
    EXPECT_TRUE(fs::exists(path_ + "-wal"));

    // Opening has to recover the commit from the log that the child left behind.
    auto store = OpenClean();
    EXPECT_EQ(Describe(*store),
              (std::vector<std::string>{"coins=int:1234", "profile=string:saved"}));
}

TEST_F(SqlitePrefsStoreTest, DamagedFileIsKeptAsideAndAFreshStoreTakesOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    auto sql = [](std::string text) {
        // Captures the text by copy, because the outer parameter is gone by the time the case
        // runs.
        return [text](const std::string& path) { RunSql(path, text); };
    };
    const Case cases[] = {
        {"random bytes", WriteRandomBytes, "not a database"},
        {"another program's database",
         sql("CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('hum');"),
         "another program"},
        {"prefs table of another layout",
         sql("PRAGMA application_id=1195790450; CREATE TABLE prefs(name TEXT, val);"),
         "other columns"},
        {"damaged page", WriteStoreWithDamagedPage, ""},
    };
    // Every copy kept aside so far, with its content: a later one must never replace an earlier.
    std::map<fs::path, std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path_);
        c.make(path_);
        // Taken before Open touches the file, as the reference for the copy that is kept aside.
        const std::string original = ReadBytes(path_);

        std::string warning;
        auto store = SqlitePrefsStore::Open(path_, &warning);
        // Damage is not an open failure: the caller gets a working empty store and learns of the
        // trouble from the warning alone.
        ASSERT_NE(store, nullptr) << warning;
        EXPECT_TRUE(store->Entries().empty());

        std::vector<fs::path> added;
        for (const fs::path& aside : AsideFiles()) {
            // Whatever is not yet in the map appeared during this case, and there must be exactly
            // one such file.
            if (kept.count(aside) == 0) {
                added.push_back(aside);
            }
        }
        ASSERT_EQ(added.size(), 1u);
        kept[added[0]] = original;
        // The trailing space matters. The kept copy's name begins with the same path followed by
        // .corrupt-, so searching for the path alone would be satisfied by the copy's name.
        EXPECT_NE(warning.find(path_ + " "), std::string::npos) << warning;
        EXPECT_NE(warning.find(added[0].string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;

        // The replacement must be fully usable: it takes a value, flushes it and opens without a
        // warning.
        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Flush().ok());
        store.reset();
        EXPECT_EQ(Describe(*OpenClean()), std::vector<std::string>{"fresh=int:1"});
    }
    // Compared after the last case, so a copy that a later case replaced or altered is caught too.
    for (const auto& [aside, content] : kept) {
        EXPECT_EQ(ReadBytes(aside), content) << aside << " must be kept as it was";
    }
}

TEST_F(SqlitePrefsStoreTest, UnopenablePathFailsCleanly) {
    // One path lies in a folder that does not exist, the other is itself a folder.
    const std::string paths[] = {(dir_ / "missing-folder" / "prefs.sqlite").string(),
                                 dir_.string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::string warning;
        EXPECT_EQ(SqlitePrefsStore::Open(path, &warning), nullptr);
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        // Open must not create missing parent folders; PrefsFolder::EnsureDir does that.
        EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
        EXPECT_TRUE(AsideFiles().empty()) << "a path that cannot be opened is not damage";
    }
}

TEST_F(SqlitePrefsStoreTest, PrefsFolderGivesAPlaceTheStoreOpens) {
    const std::string nested = (dir_ / "data" / "GadgetFactory").string();
    // Neither data nor the folder inside it exists yet, so two levels have to be created.
    ASSERT_TRUE(PrefsFolder::EnsureDir(nested).ok());
    ASSERT_TRUE(PrefsFolder::EnsureDir(nested).ok()) << "an existing folder is fine";
    EXPECT_EQ(PrefsFolder::StorePath(nested), nested + "/prefs.sqlite");
    std::string warning;
    EXPECT_NE(SqlitePrefsStore::Open(PrefsFolder::StorePath(nested), &warning), nullptr) << warning;

    WriteBytes(dir_ / "blocker", "a file where a folder should go");
    Status blocked = PrefsFolder::EnsureDir((dir_ / "blocker").string());
    EXPECT_FALSE(blocked.ok());
    EXPECT_NE(blocked.message().find("blocker"), std::string::npos) << blocked.message();

    // The per-user folder is under XDG_DATA_HOME when it is set, else under ~/.local/share, as
    // SDL names it; with neither there is none.
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers from getenv. Afterwards the
    // pointers serve only to tell whether the variable was set.
    const std::string savedXdgValue = savedXdg ? savedXdg : "";
    const std::string savedHomeValue = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    const std::string underXdg = PrefsFolder::DefaultDataDir();
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    const std::string underHome = PrefsFolder::DefaultDataDir();
    unsetenv("HOME");
    const std::string homeless = PrefsFolder::DefaultDataDir();
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was unset at the start is already unset again here.
    if (savedXdg)
        setenv("XDG_DATA_HOME", savedXdgValue.c_str(), 1);
    if (savedHome)
        setenv("HOME", savedHomeValue.c_str(), 1);
    EXPECT_EQ(underXdg, (dir_ / "xdg" / "GadgetFactory" / "GadgetFactory").string());
    EXPECT_EQ(underHome,
              (dir_ / "home" / ".local" / "share" / "GadgetFactory" / "GadgetFactory").string());
    EXPECT_EQ(homeless, "");
}

}  // namespace
}  // namespace platform
