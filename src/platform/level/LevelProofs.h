// The level load this very build of the game last checked whole, remembered by a key made of the
// build's identity and the bytes of every file of the load, so that a next launch from the same
// files need not check them again: the LevelLoader builds such a level as always but skips the
// checks whose outcome those bytes and this code decide alone (each template built on the side, the
// shared save keys, the fields' rules), and leaves the level's parts marked "later" unbuilt. Kept
// as a file named by its key, listing the load's files, in a folder of the player's data; a key
// missing, a folder that cannot be read or written, or a build without an identity only costs the
// checks. The app points it at the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ContentHash.h"
#include "platform/base/Status.h"

namespace platform {

class LevelProofs {
  public:
    // Builds the key of one load: the build's identity, then each file's name and bytes in the
    // order the load read them.
    class Key {
      public:
        Key();
        void AddFile(std::string_view name, std::string_view bytes);
        std::uint64_t value() const { return hash_.value(); }

      private:
        ContentHash hash_;
    };

    // The folder the proofs go in (made when the first is kept); empty: none are kept or found.
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& folder() const { return folder_; }

    // Whether a load with this key was checked whole by this build before.
    bool Holds(std::uint64_t key) const;
    // Remembers that the load with this key passed every check, in place of any other, with the
    // paths of its files in the order it read them.
    Status Keep(std::uint64_t key, const std::vector<std::string>& files = {}) const;

    // The load kept last: its key and its files, which a next load may read first to find out
    // whether it is the same load before it parses anything. No files when none is kept (or its
    // list cannot be read); a damaged list only costs that head start, since the key of the
    // files it names is made from their bytes again.
    struct Last {
        std::uint64_t key = 0;
        std::vector<std::string> files;
    };
    Last LastKept() const;

    std::string FileFor(std::uint64_t key) const;

    // The identity of the running executable (its linker build id), empty when it has none: then
    // no proof is kept or trusted, since nothing would tell this build's proofs from another's.
    static std::string_view BuildIdentity();

  private:
    std::string folder_;
};

}  // namespace platform
