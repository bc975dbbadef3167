// Where the player's preferences live on disk: SDL's per-user folder for the game, and the store
// file inside it. Talks to SDL and the file system only.
#pragma once

#include <string>

#include "platform/base/Status.h"

namespace platform {

class PrefsFolder {
  public:
    // SDL's per-user folder for the game, without a trailing slash; empty when SDL cannot tell
    // (no home folder, for one).
    static std::string DefaultDataDir();

    // Creates dir and any missing parents; Ok when it exists already.
    static Status EnsureDir(const std::string& dir);

    // The preferences store file inside dataDir.
    static std::string StorePath(const std::string& dataDir);
};

}  // namespace platform
