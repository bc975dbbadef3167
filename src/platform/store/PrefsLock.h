// Keeps one process at a time on a data folder: an exclusive lock on the folder's "prefs.lock"
// file, held while the object lives (the kernel lets it go when the process ends, however it
// ends). The game and the prefs command take it before they open the store.
#pragma once

#include <memory>
#include <string>

#include "platform/base/Status.h"

namespace platform {

class PrefsLock {
  public:
    // Takes the lock of dataDir. An error when another process holds it, naming the folder; Ok
    // with *out null when the lock file cannot be made (a read-only folder: nothing there can be
    // written anyway).
    static Status Take(const std::string& dataDir, std::unique_ptr<PrefsLock>* out);

    ~PrefsLock();
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;

  private:
    explicit PrefsLock(int fd) : fd_(fd) {}

    int fd_;
};

}  // namespace platform
