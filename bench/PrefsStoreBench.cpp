// The cost of one preference write against the floor SQLite sets for the same work, one prepared
// upsert committed on a WAL file: SetInt + Flush (what the game waits for) against a bare commit
// with synchronous=NORMAL, and the same write waited for until it is on the disk against a bare
// commit with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/store/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() /
                ("gf-prefs-bench-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        fs::create_directory(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// range(0): 1 waits until each write is on the disk.
void BM_PrefsDurableWrite(benchmark::State& state) {
    const bool waitForDisk = state.range(0) != 0;
    TempFolder folder;
    std::string warning;
    auto store = platform::SqlitePrefsStore::Open(folder.File("prefs.sqlite"), &warning);
    if (store == nullptr) {
        state.SkipWithError(warning.c_str());
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store->SetInt("volume", ++value);
        platform::Status status = store->Flush();
        if (status.ok() && waitForDisk) {
            status = store->WaitUntilOnDisk();
        }
        if (!status.ok()) {
            state.SkipWithError(status.message().c_str());
            break;
        }
    }
}
BENCHMARK(BM_PrefsDurableWrite)->ArgName("on_disk")->Arg(0)->Arg(1);

bool Step(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

// range(0): 1 for synchronous=FULL, 0 for NORMAL.
void BM_SqliteBareCommit(benchmark::State& state) {
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                              (state.range(0) != 0 ? "FULL;" : "NORMAL;") +
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                              "NOT NULL, value) WITHOUT ROWID";
    TempFolder folder;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    const bool ready =
        sqlite3_open(folder.File("bare.sqlite").c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                           "value = excluded.value",
                           -1, &upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) == SQLITE_OK;
    if (!ready) {
        state.SkipWithError(sqlite3_errmsg(db));
    }
    int value = 0;
    for (auto _ : state) {
        if (!ready) {
            break;
        }
        sqlite3_bind_text(upsert, 1, "volume", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, ++value);
        if (!Step(begin) || !Step(upsert) || !Step(commit)) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteBareCommit)->ArgName("full")->Arg(0)->Arg(1);

}  // namespace
