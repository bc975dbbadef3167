// The rows of a store's prefs table as they are read at open: the readable ones go into a
// MemoryPrefsStore, and the keys of the others (a key that is not text, a type that is not one of
// ours, a value not of its type) are kept as SQLite holds them, so that SqlitePrefsStore can
// delete exactly those rows.
#pragma once

#include <string>
#include <vector>

#include "platform/store/MemoryPrefsStore.h"

struct sqlite3;
struct sqlite3_value;

namespace platform {

class PrefsRows {
  public:
    PrefsRows() = default;
    ~PrefsRows();
    PrefsRows(const PrefsRows&) = delete;
    PrefsRows& operator=(const PrefsRows&) = delete;

    // Reads every row of the prefs table of db; SQLite's result code (SQLITE_DONE when the read
    // went through to the end; the rows read before a failure stay in into).
    int Read(sqlite3* db, MemoryPrefsStore& into);

    // The keys of the rows that could not be read, and why the first of them could not.
    const std::vector<sqlite3_value*>& badKeys() const { return badKeys_; }
    const std::string& firstBadReason() const { return firstBadReason_; }

  private:
    std::vector<sqlite3_value*> badKeys_;  // owned: sqlite3_value_dup copies
    std::string firstBadReason_;
};

}  // namespace platform
