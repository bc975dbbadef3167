#include "platform/store/WalSyncer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// How long the checkpoint waits for the game's own writes to the log.
constexpr int kCheckpointBusyMs = 200;

}  // namespace

WalSyncer::WalSyncer(std::string logPath, std::string databasePath, std::int64_t checkpointBytes)
    : path_(std::move(logPath)),
      databasePath_(std::move(databasePath)),
      checkpointBytes_(checkpointBytes),
      thread_([this] { Run(); }) {}

WalSyncer::~WalSyncer() {
    Stop();
    if (fd_ >= 0)
        ::close(fd_);
    sqlite3_close(database_);
}

void WalSyncer::Stop() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalSyncer::Poke() {
    {
        std::lock_guard lock(mutex_);
        assert(!stopping_ && "a stopped syncer takes no more commits");
        ++requested_;
    }
    wake_.notify_one();
}

Status WalSyncer::SyncNow() {
    std::unique_lock lock(mutex_);
    assert(!stopping_ && "a stopped syncer syncs no more");
    const std::uint64_t wanted = ++requested_;
    wake_.notify_one();
    synced_.wait(lock, [&] { return done_ >= wanted; });
    failure_.clear();  // told here, not again
    if (lastOutcome_.empty())
        return Status::Ok();
    return Status::Error(lastOutcome_);
}

Status WalSyncer::TakeFailure() {
    std::lock_guard lock(mutex_);
    if (failure_.empty())
        return Status::Ok();
    return Status::Error(std::exchange(failure_, {}));
}

std::uint64_t WalSyncer::syncCount() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

std::uint64_t WalSyncer::checkpointCount() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

std::uint64_t WalSyncer::coveredRequests() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void WalSyncer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || requested_ != done_; });
        if (requested_ == done_)
            return;  // stopping, with nothing left to sync
        // Every poke so far is covered by one sync: commits made while the disk is busy wait
        // for the next one together.
        const std::uint64_t covered = requested_;
        lock.unlock();
        std::string outcome = SyncFile();
        if (outcome.empty() && !databasePath_.empty())
            outcome = CheckpointIfLarge();
        lock.lock();
        done_ = covered;
        ++syncs_;
        if (!outcome.empty() && failure_.empty())
            failure_ = outcome;
        lastOutcome_ = std::move(outcome);
        synced_.notify_all();
    }
}

std::string WalSyncer::SyncFile() {
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return "Cannot open " + path_ + " to put it on disk: " + std::strerror(errno);
    }
    // Syncing through a descriptor of our own writes out the file's pages whoever wrote them.
    if (::fdatasync(fd_) != 0)
        return "Cannot put " + path_ + " on disk: " + std::strerror(errno);
    return {};
}

std::string WalSyncer::CheckpointIfLarge() {
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || info.st_size <= checkpointBytes_)
        return {};
    if (database_ == nullptr) {
        // Never creates the database: it is the store's, which exists once it has committed.
        int rc = sqlite3_open_v2(databasePath_.c_str(), &database_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(rc);
            sqlite3_close(database_);
            database_ = nullptr;
            return "Cannot open " + databasePath_ + " to fold its log into it: " + reason;
        }
        sqlite3_busy_timeout(database_, kCheckpointBusyMs);
    }
    // A connection finds the file in WAL mode only once it has read it; before, a checkpoint
    // does nothing.
    int rc = sqlite3_exec(database_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        return "Cannot read " + databasePath_ +
               " to fold its log into it: " + sqlite3_errmsg(database_);
    rc = sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        return "Cannot fold " + path_ + " into " + databasePath_ + ": " + sqlite3_errmsg(database_);
    std::lock_guard lock(mutex_);
    ++checkpoints_;
    return {};
}

}  // namespace platform
