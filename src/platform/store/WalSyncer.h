// Puts the commits of a WAL-mode SQLite file on the disk without the game waiting for it. Each
// commit has written its pages to the write-ahead log before it returns, so a crash or kill of
// the game loses nothing; this class's own thread then syncs the log file, so that a power cut
// loses at most the commits of the last moments. Once the log has grown past a size, the thread
// also folds it into the database through a connection of its own (a checkpoint), so that the log
// stays small and the game never waits for that either; a checkpoint that fails (a full disk) is
// tried again after each later sync. SqlitePrefsStore pokes it after every commit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/Status.h"

struct sqlite3;

namespace platform {

class WalSyncer {
  public:
    // Syncs the log at logPath; with a databasePath, also checkpoints the log into that database
    // whenever a sync finds it larger than checkpointBytes.
    explicit WalSyncer(std::string logPath, std::string databasePath = {},
                       std::int64_t checkpointBytes = 0);
    // Stops (if not yet stopped) and closes the log.
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // A commit was made: the log is synced soon. Never waits for the disk.
    void Poke();
    // Waits until everything committed before the call is synced; the status of that sync, which
    // also answers for the failures not yet taken.
    Status SyncNow();
    // The first sync failure since the last call, cleared by reading it; ok when there was none.
    Status TakeFailure();

    // Syncs what was committed before, then stops the thread; once is enough, and neither Poke
    // nor SyncNow may follow.
    void Stop();

    // How many times the log file was synced, and checkpointed.
    std::uint64_t syncCount() const;
    std::uint64_t checkpointCount() const;
    // How many requests (pokes and SyncNow calls) the finished syncs have covered.
    std::uint64_t coveredRequests() const;

  private:
    void Run();
    // Opens the log if needed and syncs it; an empty string, or why it failed.
    std::string SyncFile();
    // Folds the log into the database if it is past checkpointBytes_; an empty string, or why not.
    std::string CheckpointIfLarge();

    const std::string path_;
    const std::string databasePath_;
    const std::int64_t checkpointBytes_;
    int fd_ = -1;                  // the thread's own
    sqlite3* database_ = nullptr;  // the thread's own, opened for the first checkpoint

    mutable std::mutex mutex_;
    std::condition_variable wake_;    // to the thread: poked, or stopping
    std::condition_variable synced_;  // from the thread: a sync finished
    std::uint64_t requested_ = 0;     // pokes so far
    std::uint64_t done_ = 0;          // pokes covered by a finished sync
    std::uint64_t syncs_ = 0;
    std::uint64_t checkpoints_ = 0;
    std::string failure_;      // not yet taken
    std::string lastOutcome_;  // of the latest sync
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace platform
