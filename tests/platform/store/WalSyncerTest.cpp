/*
 * Checks the object that syncs a log file to disk on a thread of its own: Poke requests a sync,
 * SyncNow waits for one and returns its result, and Stop finishes pending requests and joins the
 * thread. Its own tests use a file with a few plain bytes, or a missing one, and read the
 * counters; the last test goes through SqlitePrefsStore instead. After pokes only bounds are
 * checked, since how many share a sync depends on timing.
 */
#include "platform/store/WalSyncer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/store/SqlitePrefsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class WalSyncerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gf-syncer-test-" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an earlier run may exist and would make
        // create_directory return false.
        fs::remove_all(dir_);
        ASSERT_TRUE(fs::create_directory(dir_));
        log_ = (dir_ / "prefs.sqlite-wal").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string log_;
};

TEST_F(WalSyncerTest, OneSyncCoversEveryPokeBeforeIt) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the syncer starts.
    std::ofstream(log_) << "pages";
    WalSyncer syncer(log_);
    for (int i = 0; i < 100; ++i)
        syncer.Poke();
    ASSERT_TRUE(syncer.SyncNow().ok());
    // Pokes made while the disk is busy share a sync: never more syncs than pokes.
    const std::uint64_t afterPokes = syncer.syncCount();
    EXPECT_GE(afterPokes, 1u);
    // 100 pokes plus the SyncNow request give 101 if none of them share.
    EXPECT_LE(afterPokes, 101u);
    ASSERT_TRUE(syncer.SyncNow().ok());
    EXPECT_EQ(syncer.syncCount(), afterPokes + 1);
    EXPECT_TRUE(syncer.TakeFailure().ok());
}

TEST_F(WalSyncerTest, NothingPokedMeansNothingSynced) {
    std::ofstream(log_) << "pages";
    WalSyncer syncer(log_);
    EXPECT_EQ(syncer.syncCount(), 0u);
}

TEST_F(WalSyncerTest, ALogThatCannotBeOpenedIsReportedOnceByName) {
    WalSyncer syncer((dir_ / "missing" / "prefs.sqlite-wal").string());
    syncer.Poke();
    const Status status = syncer.SyncNow();
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("missing/prefs.sqlite-wal"), std::string::npos)
        << status.message();
    EXPECT_TRUE(syncer.TakeFailure().ok()) << "already told by SyncNow";
}

TEST_F(WalSyncerTest, StoppingWithSyncsPendingFinishesThem) {
    std::ofstream(log_) << "pages";
    WalSyncer syncer(log_);
    for (int i = 0; i < 1000; ++i)
        syncer.Poke();
    syncer.Stop();  // joins the thread
    // Counts requests, not syncs: 1000 pokes may be covered by far fewer syncs.
    EXPECT_EQ(syncer.coveredRequests(), 1000u) << "every poke before the stop was synced";
    EXPECT_GE(syncer.syncCount(), 1u);
    EXPECT_LE(syncer.syncCount(), 1000u);
    EXPECT_TRUE(syncer.TakeFailure().ok());
    syncer.Stop();
    EXPECT_EQ(syncer.coveredRequests(), 1000u) << "a second stop does nothing";
}

TEST_F(WalSyncerTest, AStoreFlushIsOnDiskOnceItSaysSo) {
    const std::string path = (dir_ / "prefs.sqlite").string();
    std::string warning;
    auto store = SqlitePrefsStore::Open(path, &warning);
    ASSERT_NE(store, nullptr) << warning;
    EXPECT_TRUE(store->WaitUntilOnDisk().ok()) << "nothing flushed yet";
    store->SetInt("CoinsCount", 250);
    ASSERT_TRUE(store->Flush().ok());
    store->SetInt("CoinsCount", 300);
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_TRUE(store->WaitUntilOnDisk().ok());
    // Looked at before the reset, because closing the last connection normally removes the log.
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);
    store.reset();
    auto reopened = SqlitePrefsStore::Open(path, &warning);
    ASSERT_NE(reopened, nullptr) << warning;
    EXPECT_EQ(reopened->GetInt("CoinsCount"), 300);
}

}  // namespace
}  // namespace platform
