// Making the store of a first launch: built beside its place and renamed in whole, in the mode the
// store runs in, with nothing left beside it; what a killed launch left half-made is replaced.
#include "platform/store/FreshStoreFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/SqlitePrefsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, named by process id and test name, so test processes running
// side by side don't see each other's files.
class FreshStoreFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("gf-fresh-store-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run may have left a folder of this name. Clearing it matters here because
        // tests compare the whole listing, and one stray file would fail them.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The names in the folder, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the 100 bytes of SQLite's database header. The string starts as 100 zeros, so a short
    // or absent file still gives a string where index 18 and 19 are valid, and the checks fail
    // instead of reading out of range.
    static std::string Header(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(100, '\0');
        in.read(bytes.data(), 100);
        return bytes;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(FreshStoreFileTest, TheNewStoreIsWholeInWriteAheadModeWithNothingBesideIt) {
    ASSERT_TRUE(FreshStoreFile::IsMissing(path_));
    const Status made = FreshStoreFile::Create(path_);
    ASSERT_TRUE(made.ok()) << made.message();
    // The listing is taken before any connection opens the store, since a connection in
    // write-ahead mode may put a log and a shared-memory file beside it.
    EXPECT_EQ(Listing(), std::vector<std::string>{"prefs.sqlite"});
    EXPECT_FALSE(FreshStoreFile::IsMissing(path_));

    const std::string header = Header(path_);
    // The length is given because the magic text ends in a zero byte that counts: 15 characters
    // and the zero make 16. Without it the string would stop at 15.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2) << "written in write-ahead mode";
    EXPECT_EQ(header[19], 2) << "read in write-ahead mode";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // The table's SQL is fetched by a subquery, so a file without the prefs table still yields one
    // row, with NULL in the second column, and the null check below catches it.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT application_id, (SELECT sql FROM sqlite_master WHERE "
                                 "name = 'prefs') FROM pragma_application_id",
                                 -1, &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(query, 0), FreshStoreFile::kApplicationId);
    // The text belongs to the statement and lives only until it is finalized, so it is looked at
    // before that.
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    EXPECT_NE(sql, nullptr);
    sqlite3_finalize(query);
    sqlite3_close(db);

    // The store opens it as its own, and keeps what it is given.
    std::string warning = "?";
    // The warning goes in as "?", so finding it empty proves that Open cleared it and did not
    // merely leave it alone.
    auto store = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(store, nullptr) << warning;
    EXPECT_EQ(warning, "");
    store->SetInt("Coins", 5);
    ASSERT_TRUE(store->Flush().ok());
    // The first store is gone before the second opens, so the 5 has to come from the file.
    store.reset();
    store = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(store, nullptr) << warning;
    EXPECT_EQ(store->GetInt("Coins"), 5);
}

TEST_F(FreshStoreFileTest, WhatAKilledLaunchLeftHalfMadeIsReplacedWithoutAWord) {
    struct Case {
        const char* what;
        std::vector<const char*> files;  // beside the store, each holding junk
        bool emptyStore;                 // an empty file in the store's place
    };
    const std::vector<Case> cases = {
        {"a half-written new file", {"prefs.sqlite.new"}, false},
        {"a new file with its journal",
         {"prefs.sqlite.new", "prefs.sqlite.new-journal", "prefs.sqlite.new-wal"},
         false},
        {"an empty store in place", {}, true},
        {"both", {"prefs.sqlite.new"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty folder; the store of the case before was closed at the
        // end of its loop pass.
        for (const fs::directory_entry& e : fs::directory_iterator(dir_))
            fs::remove_all(e.path());
        for (const char* name : c.files)
            std::ofstream(dir_ / name, std::ios::binary) << "SQLite format 3 cut short";
        if (c.emptyStore)
            std::ofstream(dir_ / "prefs.sqlite", std::ios::binary).flush();
        // A zero-length file counts as missing too, which is what the last two cases rely on.
        EXPECT_TRUE(FreshStoreFile::IsMissing(path_));

        std::string warning = "?";
        auto store = SqlitePrefsStore::Open(path_, &warning);
        ASSERT_NE(store, nullptr) << warning;
        EXPECT_EQ(warning, "");
        // Only names with ".new" in them are refused: the store is open here, so its own log files
        // may rightly be in the folder.
        for (const std::string& name : Listing())
            EXPECT_EQ(name.find(".new"), std::string::npos) << name << " is left over";
        store->SetInt("Level", 2);
        EXPECT_TRUE(store->Flush().ok());
    }
}

TEST_F(FreshStoreFileTest, AStoreThatCannotBeMadeSaysWhichFileAndLeavesNothing) {
    // The parent folder does not exist, so the build fails at its first file, the ".new" one, and
    // that is the name the message must hold. The empty listing also shows that the parent was not
    // created on the way.
    const std::string nowhere = (dir_ / "missing-folder" / "prefs.sqlite").string();
    const Status made = FreshStoreFile::Create(nowhere);
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.message().find(nowhere + ".new"), std::string::npos) << made.message();
    EXPECT_TRUE(Listing().empty());
    // The store says so too, and falls back on nothing made.
    std::string warning;
    EXPECT_EQ(SqlitePrefsStore::Open(nowhere, &warning), nullptr);
    EXPECT_NE(warning.find(nowhere), std::string::npos) << warning;
}

}  // namespace
}  // namespace platform
