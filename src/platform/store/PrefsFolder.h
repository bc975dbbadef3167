// Where the player's preferences live on disk: the per-user folder SDL would name for the game, and
// the store file inside it. Talks to the file system only.
#pragma once

#include <string>

#include "platform/base/Status.h"

namespace platform {

class PrefsFolder {
  public:
    // The per-user folder for the game (SDL_GetPrefPath's), without a trailing slash; empty with
    // no home folder.
    static std::string DefaultDataDir();

    // Creates dir and any missing parents; Ok when it exists already.
    static Status EnsureDir(const std::string& dir);

    // The preferences store file inside dataDir.
    static std::string StorePath(const std::string& dataDir);
};

}  // namespace platform
