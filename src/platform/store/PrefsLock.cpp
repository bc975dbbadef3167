/*
 * Holds a data folder by an flock on a file inside it, through a descriptor the returned object
 * owns.
 */
#include "platform/store/PrefsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

Status PrefsLock::Take(const std::string& dataDir, std::unique_ptr<PrefsLock>* out) {
    out->reset();
    const std::string path = dataDir + "/prefs.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Status::Ok();
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Status::Error("another game or prefs command is using the data folder " +
                                 dataDir);
        return Status::Ok();  // a file system without locks: go on as before
    }
    out->reset(new PrefsLock(fd));
    return Status::Ok();
}

// Closing the descriptor releases the lock; the file stays.
PrefsLock::~PrefsLock() {
    ::close(fd_);
}

}  // namespace platform
