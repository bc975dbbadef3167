// The player's preferences in an SQLite file. Every value is read into memory at open, so gets
// never touch the disk; Flush writes the changes made since the last flush in one transaction,
// which a crash of the game cannot undo, and a WalSyncer puts it on the disk a moment later
// without the game waiting. A damaged file is moved aside, never deleted, and a fresh store
// takes its place; unreadable rows among good ones are set aside alone, after a copy of the file
// is kept, and a damaged write-ahead log is copied aside before SQLite drops it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/PrefsRows.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/WalSyncer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePrefsStore final : public PrefsStore {
  public:
    // Opens the store at path (the file a link there points to), creating it if missing; the folder
    // must exist already. On success *warning is cleared, or holds one line telling what was found
    // damaged (the file, some rows, the log) and where a copy was kept. Returns nullptr when no
    // store can be opened at path: *warning says why, and the caller falls back to a
    // MemoryPrefsStore. warning may be null.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, std::string* warning);

    // Changes not flushed are dropped.
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return cache_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return cache_.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return cache_.GetString(key, defaultValue);
    }

    // Setting a key to what it holds already (the same type and value) leaves nothing to flush.
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Writes the pending changes in one transaction. On failure nothing is written, the changes
    // stay pending for the next flush, and the error names the file and SQLite's reason. A
    // failure to put an earlier flush on the disk is reported by the next one (its changes are
    // written all the same).
    Status Flush() override;
    // Waits until every flush so far is on the disk.
    Status WaitUntilOnDisk();

    std::vector<PrefEntry> Entries() const override { return cache_.Entries(); }

    const std::string& Path() const { return path_; }

  private:
    enum class Outcome { Opened, Damaged, Failed };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    explicit SqlitePrefsStore(std::string path);

    static Attempt TryOpen(const std::string& path, std::unique_ptr<SqlitePrefsStore>* out);
    Attempt Classify(int rc, std::string_view doing) const;
    Attempt Check(bool* fresh);
    Attempt LoadRows();
    Attempt Configure(bool fresh);
    Attempt Prepare();
    Attempt SetAsideBadRows();

    void MarkDirty(std::string_view key);
    bool WriteKey(const std::string& key);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    // Syncs the write-ahead log after each commit; made once the file is open.
    std::unique_ptr<WalSyncer> syncer_;

    // What the file holds once the pending changes are written.
    MemoryPrefsStore cache_;
    // Pending changes: wipe the table first if clearPending_, then write each dirty key as the
    // cache has it (upsert when present, delete when not).
    bool clearPending_ = false;
    std::set<std::string, std::less<>> dirtyKeys_;

    // What LoadRows found in the table besides what went into the cache: the unreadable rows.
    PrefsRows rows_;
};

}  // namespace platform
