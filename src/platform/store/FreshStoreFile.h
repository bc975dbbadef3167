// Makes the empty store a first launch starts with, in one step: the database is built under a
// temporary name beside its place without waiting for the disk, synced once, renamed into place
// and the folder synced. A launch killed (or a machine cut off) while it makes the store leaves
// either no store, and the next launch starts over, or a whole one; never half of one. Two syncs,
// where making the file in place and turning its journal into a write-ahead log takes four.
// SqlitePrefsStore calls it before it opens a path that holds no store yet.
#pragma once

#include <string>

#include "platform/base/Status.h"

namespace platform {

class FreshStoreFile {
  public:
    // Written into the file header so a database of some other program is never taken for ours.
    static constexpr int kApplicationId = 0x47465072;  // "GFPr"
    static constexpr const char* kSchema =
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

    // Whether path holds no store yet: no file at all, or an empty one (what a launch killed
    // while SQLite was starting a file in place leaves).
    static bool IsMissing(const std::string& path);

    // Makes the store at path, which must be missing; the folder must exist. On failure nothing
    // is left beside path and the message names the file and the reason.
    static Status Create(const std::string& path);

    // Where the store is built before it is renamed into place: "<path>.new".
    static std::string TemporaryPath(const std::string& path);
};

}  // namespace platform
