#include "platform/store/SqlitePrefsStore.h"

#include "platform/store/FreshStoreFile.h"
#include "platform/store/StoreFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

namespace platform {

namespace {

constexpr int kBusyTimeoutMs = 2000;

// The syncer folds the log into the file once it is past this size, and a log emptied by a fold
// is cut back to it: a store of a few pages keeps a log of about as many.
constexpr std::int64_t kCheckpointLogBytes = 64 * 1024;

// Steps a statement that returns no rows and resets it for the next use.
int StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& givenPath,
                                                         std::string* warning) {
    std::string ignored;
    if (warning == nullptr) {
        warning = &ignored;
    }
    warning->clear();
    const std::string path = StoreFiles::RealPath(givenPath);

    // SQLite drops a log it cannot read whole, and the commits after the damage with it: a copy
    // is kept first, like a damaged store.
    std::string walNote;
    if (std::string why; !StoreFiles::IsWalIntact(path + "-wal", &why)) {
        const std::string aside = StoreFiles::AsideName(path) + "-wal";
        Status copied = StoreFiles::Copy(path + "-wal", aside);
        walNote =
            "Preferences log " + path + "-wal is damaged (" + why + "); " +
            (copied ? "kept a copy as " + aside : "could not keep a copy: " + copied.message()) +
            " and went on with the saves before the damage";
    }
    auto withWalNote = [&](std::string text) {
        if (walNote.empty())
            return OneLine(std::move(text));
        return OneLine(text.empty() ? walNote : walNote + "; " + text);
    };

    std::unique_ptr<SqlitePrefsStore> store;
    Attempt first = TryOpen(path, &store);
    if (first.outcome == Outcome::Opened) {
        *warning = withWalNote(std::move(first.reason));
        return store;
    }
    if (first.outcome == Outcome::Failed) {
        *warning = withWalNote("Cannot open preferences file " + path + ": " + first.reason);
        return nullptr;
    }

    const std::string aside = StoreFiles::AsideName(path);
    Status moved = StoreFiles::MoveAside(path, aside);
    if (!moved) {
        *warning = withWalNote("Preferences file " + path + " is damaged (" + first.reason +
                               ") and could not be moved aside: " + moved.message());
        return nullptr;
    }
    Attempt fresh = TryOpen(path, &store);
    if (fresh.outcome != Outcome::Opened) {
        *warning = withWalNote("Preferences file " + path + " was damaged (" + first.reason +
                               ") and was kept as " + aside +
                               ", but a fresh one cannot be created: " + fresh.reason);
        return nullptr;
    }
    *warning = withWalNote("Preferences file " + path + " was damaged (" + first.reason +
                           "); kept it as " + aside + " and started with fresh preferences");
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(std::string path) : path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    syncer_.reset();  // syncs what was committed, before closing folds the log into the file
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

SqlitePrefsStore::Attempt SqlitePrefsStore::TryOpen(const std::string& path,
                                                    std::unique_ptr<SqlitePrefsStore>* out) {
    // A store made in one step; should that fail, SQLite makes it in place below (and says why
    // it cannot, if it cannot either).
    if (FreshStoreFile::IsMissing(path))
        FreshStoreFile::Create(path);
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // Cannot even open the file: a missing folder or no permission, never the content.
        std::string reason =
            store->db_ ? sqlite3_errmsg(store->db_) : std::string(sqlite3_errstr(rc));
        return {Outcome::Failed, reason};
    }
    sqlite3_extended_result_codes(store->db_, 1);
    sqlite3_busy_timeout(store->db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(store->db_, "main") == 1) {
        return {Outcome::Failed, "the file is read-only"};
    }

    bool fresh = false;
    Attempt attempt = store->Check(&fresh);
    if (attempt.outcome == Outcome::Opened && !fresh) {
        attempt = store->LoadRows();
    }
    if (attempt.outcome == Outcome::Opened) {
        attempt = store->Configure(fresh);
    }
    if (attempt.outcome == Outcome::Opened) {
        attempt = store->Prepare();
    }
    if (attempt.outcome == Outcome::Opened && !store->rows_.badKeys().empty()) {
        attempt = store->SetAsideBadRows();
    }
    if (attempt.outcome == Outcome::Opened) {
        *out = std::move(store);
    }
    return attempt;
}

SqlitePrefsStore::Attempt SqlitePrefsStore::Classify(int rc, std::string_view doing) const {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? Outcome::Damaged : Outcome::Failed,
            std::string(doing) + ": " + sqlite3_errmsg(db_)};
}

// Only reads, so a file that turns out not to be ours is kept as it was. *fresh tells an empty
// database, ready to become a store.
SqlitePrefsStore::Attempt SqlitePrefsStore::Check(bool* fresh) {
    sqlite3_stmt* statement = nullptr;
    auto query = [&](const char* sql) {
        sqlite3_finalize(statement);
        statement = nullptr;
        return sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    };
    auto finish = [&](Attempt attempt) {
        sqlite3_finalize(statement);
        return attempt;
    };

    int rc = query("PRAGMA quick_check(1)");
    if (rc != SQLITE_OK || (rc = sqlite3_step(statement)) != SQLITE_ROW) {
        return finish(Classify(rc, "checking"));
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
        return finish({Outcome::Damaged,
                       std::string("quick_check failed: ") + (verdict ? verdict : "no verdict")});
    }

    rc = query(
        "SELECT (SELECT count(*) FROM sqlite_master), application_id FROM pragma_application_id");
    if (rc != SQLITE_OK || (rc = sqlite3_step(statement)) != SQLITE_ROW) {
        return finish(Classify(rc, "reading the schema"));
    }
    const int objects = sqlite3_column_int(statement, 0);
    const int applicationId = sqlite3_column_int(statement, 1);
    if (objects == 0 && applicationId == 0) {
        *fresh = true;
        return finish({Outcome::Opened, {}});
    }
    if (applicationId != FreshStoreFile::kApplicationId) {
        return finish({Outcome::Damaged, "a database of another program"});
    }

    rc = query(
        "SELECT group_concat(name, ',') FROM "
        "(SELECT name FROM pragma_table_info('prefs') ORDER BY cid)");
    if (rc != SQLITE_OK || (rc = sqlite3_step(statement)) != SQLITE_ROW) {
        return finish(Classify(rc, "reading the schema"));
    }
    const auto* columns = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (columns == nullptr || std::string_view(columns) != "key,type,value") {
        return finish({Outcome::Damaged, "the prefs table is missing or has other columns"});
    }
    return finish({Outcome::Opened, {}});
}

// A row that cannot be read is noted for SetAsideBadRows and left out; the others load.
SqlitePrefsStore::Attempt SqlitePrefsStore::LoadRows() {
    const int rc = rows_.Read(db_, cache_);
    return rc == SQLITE_DONE ? Attempt{Outcome::Opened, {}}
                             : Classify(rc, "reading the preferences");
}

// Keeps a copy of the whole file, then deletes the unreadable rows in one transaction, so that
// they are told once. Without a copy they stay in the file, left out of the game as they are.
SqlitePrefsStore::Attempt SqlitePrefsStore::SetAsideBadRows() {
    const std::string aside = StoreFiles::AsideName(path_);
    std::string note = "Preferences file " + path_ + " held " +
                       std::to_string(rows_.badKeys().size()) + " unreadable row" +
                       (rows_.badKeys().size() == 1 ? "" : "s") + " (" + rows_.firstBadReason() +
                       "); ";
    sqlite3_stmt* copy = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(copy, 1, aside.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(copy) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    const std::string copyError = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(copy);
    if (rc != SQLITE_OK) {
        return {Outcome::Opened,
                note + "left them out, but could not keep a copy as " + aside + ": " + copyError};
    }
    bool ok = StepOnce(begin_) == SQLITE_DONE;
    for (sqlite3_value* key : rows_.badKeys()) {
        if (!ok)
            break;
        sqlite3_bind_value(deleteOne_, 1, key);
        ok = StepOnce(deleteOne_) == SQLITE_DONE;
    }
    ok = ok && StepOnce(commit_) == SQLITE_DONE;
    if (!ok && sqlite3_get_autocommit(db_) == 0)
        StepOnce(rollback_);
    return {Outcome::Opened, note + "kept a copy of the file as " + aside +
                                 (ok ? ", set them aside" : ", left them out") +
                                 " and kept the other " + std::to_string(cache_.Entries().size())};
}

SqlitePrefsStore::Attempt SqlitePrefsStore::Configure(bool fresh) {
    // WAL with synchronous=NORMAL: a commit has written the log before COMMIT returns, so a
    // crash of the game keeps it, and the file is never left damaged; the log is synced to the
    // disk by the syncer's thread rather than inside COMMIT, which also folds it into the file
    // by size; a log emptied by a fold is cut back when the next commit starts it over.
    std::string pragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; ";
    pragmas.append("PRAGMA journal_size_limit=").append(std::to_string(kCheckpointLogBytes));
    int rc = sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Classify(rc, "setting up the journal");
    }
    if (!fresh) {
        return {Outcome::Opened, {}};
    }
    // Appended piece by piece: g++ 12 warns falsely about a chain of + on literals here.
    std::string create = "BEGIN IMMEDIATE; PRAGMA application_id=";
    create.append(std::to_string(FreshStoreFile::kApplicationId))
        .append("; ")
        .append(FreshStoreFile::kSchema);
    create.append("; COMMIT");
    rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Attempt attempt = Classify(rc, "creating the preferences table");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return attempt;
    }
    return {Outcome::Opened, {}};
}

SqlitePrefsStore::Attempt SqlitePrefsStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&deleteOne_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            return Classify(rc, "preparing statements");
        }
    }
    return {Outcome::Opened, {}};
}

// A set that would leave the key as it is writes nothing: the file would not change.
void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    const PrefValue* held = cache_.Find(key);
    const int* same = held ? std::get_if<int>(held) : nullptr;
    if (same != nullptr && *same == value)
        return;
    cache_.SetInt(key, value);
    MarkDirty(key);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    // Compared bit for bit, so that -0 replaces 0.
    const PrefValue* held = cache_.Find(key);
    const float* same = held ? std::get_if<float>(held) : nullptr;
    if (same != nullptr &&
        std::bit_cast<std::uint32_t>(*same) == std::bit_cast<std::uint32_t>(value))
        return;
    cache_.SetFloat(key, value);
    MarkDirty(key);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    const PrefValue* held = cache_.Find(key);
    const std::string* same = held ? std::get_if<std::string>(held) : nullptr;
    if (same != nullptr && *same == value)
        return;
    cache_.SetString(key, value);
    MarkDirty(key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    // A key the cache lacks is not in the file either, or already pending deletion.
    if (cache_.HasKey(key)) {
        cache_.DeleteKey(key);
        MarkDirty(key);
    }
}

void SqlitePrefsStore::DeleteAll() {
    cache_.DeleteAll();
    dirtyKeys_.clear();
    clearPending_ = true;
}

void SqlitePrefsStore::MarkDirty(std::string_view key) {
    if (dirtyKeys_.find(key) == dirtyKeys_.end()) {
        dirtyKeys_.emplace(key);
    }
}

bool SqlitePrefsStore::WriteKey(const std::string& key) {
    const PrefValue* value = cache_.Find(key);
    if (value == nullptr) {
        sqlite3_bind_text(deleteOne_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return StepOnce(deleteOne_) == SQLITE_DONE;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value->index()));
    if (const int* i = std::get_if<int>(value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return StepOnce(upsert_) == SQLITE_DONE;
}

Status SqlitePrefsStore::Flush() {
    if (!clearPending_ && dirtyKeys_.empty()) {
        return Status::Ok();
    }
    bool ok = StepOnce(begin_) == SQLITE_DONE;
    const bool began = ok;
    if (ok && clearPending_) {
        ok = StepOnce(deleteAll_) == SQLITE_DONE;
    }
    for (auto it = dirtyKeys_.begin(); ok && it != dirtyKeys_.end(); ++it) {
        ok = WriteKey(*it);
    }
    if (ok) {
        ok = StepOnce(commit_) == SQLITE_DONE;
    }
    if (!ok) {
        std::string message = sqlite3_errmsg(db_);
        if (began && sqlite3_get_autocommit(db_) == 0) {
            StepOnce(rollback_);
        }
        return Status::Error("Cannot save preferences to " + path_ + ": " + message);
    }
    clearPending_ = false;
    dirtyKeys_.clear();
    if (!syncer_)
        syncer_ = std::make_unique<WalSyncer>(path_ + "-wal", path_, kCheckpointLogBytes);
    Status earlier = syncer_->TakeFailure();
    syncer_->Poke();
    return earlier;
}

Status SqlitePrefsStore::WaitUntilOnDisk() {
    if (!syncer_)
        return Status::Ok();  // nothing flushed yet
    Status earlier = syncer_->TakeFailure();
    Status now = syncer_->SyncNow();
    return earlier.ok() ? now : earlier;
}

}  // namespace platform
