#include "platform/store/WalSyncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

WalSyncer::WalSyncer(std::string logPath) : path_(std::move(logPath)), thread_([this] { Run(); }) {}

WalSyncer::~WalSyncer() {
    Stop();
    if (fd_ >= 0)
        ::close(fd_);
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

}  // namespace platform
