// A store that is only partly damaged: unreadable rows among good ones, a damaged write-ahead
// log, and a store reached through a link.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "PlainSqlite.h"
#include "platform/store/SqlitePrefsStore.h"
#include "platform/store/StoreFiles.h"
#include "support/FileBytes.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using gf::test::ReadBytes;
using gf::test::WriteBytes;
using storetest::RunSql;

// Keeps the order of Entries(), so comparing with a list checks the order as well as the keys:
// "LevelNumber" comes first because capitals sort before small letters.
std::vector<std::string> Keys(const PrefsStore& store) {
    std::vector<std::string> keys;
    for (const PrefEntry& entry : store.Entries())
        keys.push_back(entry.key);
    return keys;
}

class SqlitePrefsStoreDamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() /
               ("gf-prefs-damage-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        // create_directory gives false when the folder already exists, so a name clash stops the
        // test instead of mixing two runs.
        ASSERT_TRUE(fs::create_directory(dir_));
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a file that can't be removed does not
        // fail a test that passed.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The files in the folder whose names start with prefix.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            // Searching backwards from position 0 can only match at the start, so this asks
            // whether the name begins with the prefix.
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SqlitePrefsStoreDamageTest, AnUnreadableRowIsSetAsideAndEveryGoodRowKept) {
    struct Case {
        const char* what;
        const char* row;     // SQL values of the bad row
        const char* reason;  // in the warning
    };
    // SQLite keeps all of these as written: the value column has no declared type, and a declared
    // one converts neither a blob nor text that is no number. The big int is valid for SQLite's 64
    // bits but lies past 2147483647.
    const Case cases[] = {
        {"a key that is a blob", "(x'00ff', 0, 1)", "without a text key"},
        {"a number saved as text", "('CoinsCount', 0, 'lots')", "CoinsCount whose value"},
        {"a fraction for an int", "('CoinsCount', 0, 1.5)", "CoinsCount whose value"},
        {"an int past the int range", "('CoinsCount', 0, 10000000000)", "CoinsCount whose value"},
        {"a type given as text", "('CoinsCount', 'int', 1)", "integer type"},
        {"an unknown type", "('CoinsCount', 7, 1)", "unknown type 7"},
        {"a blob for a string", "('CoinsCount', 2, x'41')", "CoinsCount whose value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prefix also covers the logs and the copies set aside by the case before, so the
        // count of copies below is for this case alone. The names were gathered first, so nothing
        // is removed while the folder is being walked.
        std::error_code ignored;
        for (const fs::path& file : FilesStartingWith("prefs.sqlite"))
            fs::remove(file, ignored);
        // The table is made by hand, since the store's typed setters could not write such rows.
        // The 4 is the three good rows and the bad one, which shows that SQLite itself took it.
        ASSERT_EQ(RunSql(path_, std::string("PRAGMA application_id=1195790450;"
                                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                            "type INTEGER NOT NULL, value) WITHOUT ROWID;"
                                            "INSERT INTO prefs VALUES('LevelNumber', 0, 3), "
                                            "('name', 2, 'Ann'), ('speed', 1, 0.5), ") +
                                    c.row + ";"),
                  4);

        std::string warning;
        auto store = SqlitePrefsStore::Open(path_, &warning);
        ASSERT_NE(store, nullptr) << warning;
        EXPECT_EQ(Keys(*store), (std::vector<std::string>{"LevelNumber", "name", "speed"}));
        EXPECT_EQ(store->GetInt("LevelNumber"), 3);

        const std::vector<fs::path> copies = FilesStartingWith("prefs.sqlite.corrupt-");
        ASSERT_EQ(copies.size(), 1u);
        // The space after the path matters: the copy's name begins with the store's whole path, so
        // without the space the copy's name alone would satisfy this check.
        EXPECT_NE(warning.find(path_ + " "), std::string::npos) << warning;
        EXPECT_NE(warning.find(copies[0].string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        // The warning has to stay on one line, whatever the bad row held.
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
        // Empty SQL runs nothing; the call only counts the rows.
        EXPECT_EQ(RunSql(copies[0], ""), 4) << "the copy keeps the bad row too";
        // The store is closed before a plain connection counts the rows in its file.
        store.reset();

        // Told once: the row is gone from the store, the good ones stay.
        EXPECT_EQ(RunSql(path_, ""), 3);
        auto reopened = SqlitePrefsStore::Open(path_, &warning);
        ASSERT_NE(reopened, nullptr);
        // The string still held the first warning, so it being empty shows that the second Open
        // cleared it.
        EXPECT_EQ(warning, "");
        EXPECT_EQ(Keys(*reopened), (std::vector<std::string>{"LevelNumber", "name", "speed"}));
    }
}

// A child commits twice and dies with the log not folded into the file.
void LeaveTwoCommitsInTheLog(const std::string& path) {
    // The store runs in a child so that it can end without cleanup: _exit skips destructors, so
    // the connection is never closed, and SQLite does not fold and delete the log as the last
    // close would. The child reports through its exit code: 2 when the store did not open, 1 when
    // a flush failed, 0 when both commits are in the log.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(path, nullptr);
        if (store == nullptr)
            _exit(2);
        store->SetInt("first", 1);
        bool ok = store->Flush().ok();
        // A separate, later commit, so damage to the end of the log can cost "second" while
        // "first" stays readable.
        store->SetString("second", std::string(3000, 's'));
        ok = ok && store->Flush().ok();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child that crashed from one that exited with an error. A failed ASSERT here ends
    // only this helper, not the test that called it.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SqlitePrefsStoreDamageTest, ADamagedLogIsCopiedAsideBeforeTheStoreOpens) {
    struct Case {
        const char* what;
        std::function<void(std::string& log)> damage;
        const char* reason;  // null: not damage, nothing is copied
    };
    // Byte 20 lies in the first 24 bytes of the log's header, which the header's checksum covers.
    // Flipping bits with 0x55 changes the byte whatever it was, so the damage is certain.
    const Case cases[] = {
        {"a damaged header", [](std::string& log) { log[20] = static_cast<char>(log[20] ^ 0x55); },
         "header"},
        {"a damaged page with commits after it",
         [](std::string& log) {
             // The offset passes the log header (32 bytes) and the first frame's header (24) to
             // reach byte 100 of the first page. Each frame's checksum continues from the one
             // before, so no later frame can be trusted either, though whole commits follow.
             log[32 + 24 + 100] = static_cast<char>(log[32 + 24 + 100] ^ 0x55);
         },
         "wrong checksum"},
        // What a kill between the two writes of a frame leaves: no commit is lost.
        {"a last frame cut short", [](std::string& log) { log.resize(log.size() - 1000); },
         nullptr},
        {"a last frame written in part",
         [](std::string& log) {
             // The last 100 bytes are inside the page of the last frame, so only the newest commit
             // fails its checksum and no commit comes after it.
             log[log.size() - 100] = static_cast<char>(log[log.size() - 100] ^ 0x55);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        for (const fs::path& file : FilesStartingWith("prefs.sqlite"))
            fs::remove(file, ignored);
        LeaveTwoCommitsInTheLog(path_);
        std::string log = ReadBytes(path_ + "-wal");
        // Makes sure there is at least a page of log, so the offsets used by the damage lie inside
        // it.
        ASSERT_GT(log.size(), 4096u);
        std::string why;
        // The log is sound before the damage, so whatever is reported later comes from the change
        // made here.
        ASSERT_TRUE(StoreFiles::IsWalIntact(path_ + "-wal", &why)) << why;
        c.damage(log);
        WriteBytes(path_ + "-wal", log);

        std::string warning;
        auto store = SqlitePrefsStore::Open(path_, &warning);
        ASSERT_NE(store, nullptr) << warning;
        const std::vector<fs::path> copies = FilesStartingWith("prefs.sqlite.corrupt-");
        // A torn end is what an ordinary kill leaves, so it must pass without warning or copy, and
        // the earlier commit must survive.
        if (c.reason == nullptr) {
            EXPECT_EQ(warning, "");
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(store->GetInt("first"), 1) << "the commit before the cut is there";
            continue;
        }
        ASSERT_EQ(copies.size(), 1u);
        // The copy keeps the log's ending, which shows that the log was set aside and not the
        // database file.
        EXPECT_EQ(copies[0].string().substr(copies[0].string().size() - 4), "-wal");
        EXPECT_EQ(ReadBytes(copies[0]), log) << "the log is kept as it was";
        EXPECT_NE(warning.find(path_ + "-wal"), std::string::npos) << warning;
        EXPECT_NE(warning.find(copies[0].string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        // "second" came after the damaged place, so it must not be read back from a log that
        // failed its check.
        EXPECT_FALSE(store->HasKey("second"));
    }
}

TEST_F(SqlitePrefsStoreDamageTest, AStoreReachedThroughALinkIsPutOnTheDisk) {
    struct Case {
        const char* what;
        bool targetExists;
        bool relative;
    };
    const Case cases[] = {
        {"a link to a store", true, false},
        {"a link to a store not made yet", false, false},
        {"a relative link", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // The target's logs lie in this folder too, so it goes as a whole. Removing path_ then
        // takes away the link itself, not what it points to.
        fs::remove_all(dir_ / "real", ignored);
        fs::remove(path_, ignored);
        fs::create_directory(dir_ / "real");
        const fs::path real = dir_ / "real" / "prefs.sqlite";
        // Opening and closing at once leaves a finished store for the link to point to; in the
        // other case the link dangles until the store is opened through it.
        if (c.targetExists)
            SqlitePrefsStore::Open(real.string(), nullptr).reset();
        // A relative target is resolved from the folder that holds the link, not from the working
        // directory, so "real/prefs.sqlite" leads to the file under dir_.
        fs::create_symlink(c.relative ? fs::path("real/prefs.sqlite") : real, path_);

        std::string warning;
        auto store = SqlitePrefsStore::Open(path_, &warning);
        ASSERT_NE(store, nullptr) << warning;
        EXPECT_EQ(warning, "");
        store->SetInt("coins", 5);
        ASSERT_TRUE(store->Flush().ok());
        const Status synced = store->WaitUntilOnDisk();
        EXPECT_TRUE(synced.ok()) << synced.message();
        // Saving again after the wait shows that the store still commits once its data has been
        // put on the disk.
        store->SetInt("coins", 6);
        const Status next = store->Flush();
        EXPECT_TRUE(next.ok()) << next.message();
        // The log must lie beside the real file, not beside the link, or a program opening the
        // target directly would miss it. This is checked while the store is open, since the last
        // close normally deletes the log.
        EXPECT_TRUE(fs::exists(real.string() + "-wal"));
        store.reset();
        EXPECT_TRUE(fs::is_symlink(path_)) << "the link stays a link";
        // Read by the real path, without the link, the store gives the later value, so both saves
        // reached the target.
        EXPECT_EQ(SqlitePrefsStore::Open(real.string(), nullptr)->GetInt("coins"), 6);
    }
}

}  // namespace
}  // namespace platform
