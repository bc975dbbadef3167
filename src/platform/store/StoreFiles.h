// The files of a SQLite store on disk, beside the database: where a damaged one is kept, moving
// the three files aside together, and checking a write-ahead log before SQLite reads it (SQLite
// drops a log it cannot read without a word, and the commits in it with it). Used by
// SqlitePrefsStore before it opens a file.
#pragma once

#include <string>

#include "platform/base/Status.h"

namespace platform {

class StoreFiles {
  public:
    // "<path>.corrupt-YYYYMMDD-HHMMSS", with "-2", "-3"... when a file of that name (or its -wal
    // or -shm) is already there.
    static std::string AsideName(const std::string& path);

    // Renames the database at path and the -wal and -shm beside it to aside, aside-wal and
    // aside-shm, keeping their pairing.
    static Status MoveAside(const std::string& path, const std::string& aside);

    // path with every link resolved as far as it exists, a link to a file not made yet included:
    // SQLite names the log and the shared memory after the file it really opens.
    static std::string RealPath(const std::string& path);

    // Copies the file at from to a new file to (never over an existing one).
    static Status Copy(const std::string& from, const std::string& to);

    // Whether the write-ahead log at walPath can be read whole: a missing or empty log is; a log
    // with a damaged header, or a frame of the log's current run whose checksum is wrong with
    // more frames after it, is not, and *reason says where. A last frame cut short or wrong is
    // what a crash in the middle of a write leaves, before its commit: that log is whole. Frames
    // left over from an earlier run of the log (other salts) are normal and not looked at.
    static bool IsWalIntact(const std::string& walPath, std::string* reason);
};

}  // namespace platform
