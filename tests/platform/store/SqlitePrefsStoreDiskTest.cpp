// The store and the disk: the write-ahead log stays small however long the game saves, and a full
// disk (a file system that refuses writes, here a VFS over SQLite's own) keeps the changes
// pending until space comes back, the fold of the log included.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/store/SqlitePrefsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that can't be measured counts as 0 bytes, so a log that is not there never raises the
// largest size seen.
std::uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

// Made the default VFS while it lives: passes everything to SQLite's own, except that every
// write fails with SQLITE_FULL while full is set, and every write to a database file (not its
// log) while fileFull is set: a log that has room, and a file that cannot grow.
class FullDiskVfs {
  public:
    // The flags are static because the file methods are plain C function pointers with no object
    // to reach. They are atomic so that a test can change them while another thread is writing.
    static inline std::atomic<bool> full{false};
    static inline std::atomic<bool> fileFull{false};

    // Has to be made before the store is opened: a connection keeps the VFS it was opened with.
    // Copying the base first means only xOpen has to be replaced, and the rest stays SQLite's own.
    FullDiskVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "gf-full-disk";
        // SQLite allocates this many bytes for each file it opens, so the block must hold this
        // wrapper and the base's own file behind it. In a 64-bit build File takes 24 bytes, so the
        // base's file begins at byte 24.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = base_;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Puts the base back as default and clears the flags, so a test that stopped at a failed
    // ASSERT with a full disk does not pass it on to the next one.
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        full = false;
        fileFull = false;
    }
    // SQLite keeps a pointer to vfs_, so the object must stay where it was registered.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  private:
    struct File {
        // Must stay the first member: SQLite hands back a pointer to it, and the casts here take
        // that for a pointer to the whole File.
        sqlite3_file file;
        sqlite3_file* real;  // right after this struct
        bool isDatabase;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // SQLite sets this flag for the main database file and a different one for its log, which
        // is how fileFull can refuse the one and let the other grow.
        file->isDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = base->xOpen(base, name, file->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is left
        // null unless the base opened the file.
        file->file.pMethods = rc == SQLITE_OK ? &Methods() : nullptr;
        return rc;
    }

    // One table serves every file, built at first use; what differs from file to file is in File.
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            // Version 2 adds the shared-memory methods that write-ahead mode needs, and version 3
            // the fetch pair. The calls are passed on without a check, so the base has to offer
            // them as well.
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return Real(f)->pMethods->xRead(Real(f), b, n, o);
            };
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                // The write is refused before it reaches the base, so nothing is written in part.
                // Truncating, syncing and locking still work, as they need no new space.
                if (full || (fileFull && reinterpret_cast<File*>(f)->isDatabase))
                    return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
                return Real(f)->pMethods->xTruncate(Real(f), s);
            };
            m.xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
                return Real(f)->pMethods->xFileSize(Real(f), s);
            };
            m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) {
                return Real(f)->pMethods->xUnlock(Real(f), l);
            };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) {
                return Real(f)->pMethods->xFileControl(Real(f), op, a);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            m.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** o) {
                return Real(f)->pMethods->xShmMap(Real(f), p, s, e, o);
            };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) {
                return Real(f)->pMethods->xShmUnmap(Real(f), d);
            };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, p);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), o, p);
            };
            return m;
        }();
        return methods;
    }

    // Borrowed from SQLite and not freed here. vfs_ below is registered by address, so the object
    // has to outlive every connection opened through it.
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

class SqlitePrefsStoreDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() /
               ("gf-prefs-disk-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(dir_));
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SqlitePrefsStoreDiskTest, TheLogStaysSmallHoweverLongTheGameSaves) {
    std::string warning;
    auto store = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(store, nullptr) << warning;
    // 600 commits of a few pages each: about 5 MB of log if it were never folded in.
    std::uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        // Eight slots are overwritten in turn, about 16000 bytes of live data, so a growing file
        // would mean that old pages pile up. A slot's letter moves on by 8 of 26 at each turn, so
        // every flush has a real change to commit.
        store->SetString("slot" + std::to_string(i % 8), std::string(2000, 'a' + i % 26));
        ASSERT_TRUE(store->Flush().ok());
        // Waits after every tenth save, 60 times in all; the flushes between them return without a
        // wait.
        if (i % 10 == 9) {
            ASSERT_TRUE(store->WaitUntilOnDisk().ok());
        }
        // Measured after every commit, because a log that swelled and was emptied again would look
        // small at the end.
        largest = std::max(largest, SizeOf(path_ + "-wal"));
    }
    EXPECT_LT(largest, 256u * 1024) << "the log grew to " << largest << " bytes";
    EXPECT_LT(SizeOf(path_), 256u * 1024);
}

TEST_F(SqlitePrefsStoreDiskTest, AFullDiskKeepsTheChangesPendingUntilSpaceComesBack) {
    // Declared before the stores, so it is destroyed after them, when no connection uses it any
    // more.
    FullDiskVfs vfs;
    std::string warning;
    auto store = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(store, nullptr) << warning;
    // One commit goes through first, so the store is set up and working when the disk fills.
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Flush().ok());

    FullDiskVfs::full = true;
    store->SetInt("coins", 2);
    store->SetInt("level", 3);
    const Status refused = store->Flush();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find(path_), std::string::npos) << refused.message();
    EXPECT_EQ(store->GetInt("coins"), 2) << "the game goes on with the values in memory";

    FullDiskVfs::full = false;
    // No value is set again before this flush, so it succeeds in saving 2 and 3 only if the
    // refused changes were kept.
    const Status retried = store->Flush();
    ASSERT_TRUE(retried.ok()) << retried.message();
    // Closing first makes the values below come from the disk and not from the first store's
    // memory.
    store.reset();
    auto reopened = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(reopened, nullptr) << warning;
    EXPECT_EQ(reopened->GetInt("coins"), 2);
    EXPECT_EQ(reopened->GetInt("level"), 3);
}

TEST_F(SqlitePrefsStoreDiskTest, AFoldOfTheLogThatFailsOnAFullDiskIsTriedAgainLater) {
    FullDiskVfs vfs;
    std::string warning;
    auto store = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(store, nullptr) << warning;
    // Commits that fit in the log, then a disk too full to fold it into the file.
    for (int i = 0; i < 40; ++i) {
        store->SetString("slot" + std::to_string(i), std::string(2000, 'x'));
        ASSERT_TRUE(store->Flush().ok());
    }
    // Once this returns, the first 40 values are in the database file, and its size is the mark
    // the later checks compare with.
    ASSERT_TRUE(store->WaitUntilOnDisk().ok());
    const std::uintmax_t folded = SizeOf(path_);

    // From here the log may grow but the file may not, so commits succeed while the fold can't
    // finish.
    FullDiskVfs::fileFull = true;
    for (int i = 0; i < 40; ++i) {
        store->SetString("more" + std::to_string(i), std::string(2000, 'y'));
        // Committed to the log all the same; a flush tells a failed fold of the ones before.
        (void)store->Flush();
    }
    const Status full = store->WaitUntilOnDisk();
    EXPECT_FALSE(full.ok()) << "the fold could not write the file";
    EXPECT_NE(full.message().find(path_), std::string::npos) << full.message();
    // The refused writes added nothing to the file, so the new values are still only in the log.
    EXPECT_EQ(SizeOf(path_), folded);

    FullDiskVfs::fileFull = false;
    // Nothing new is saved in between, so the fold has to be tried again by the wait itself.
    const Status again = store->WaitUntilOnDisk();
    EXPECT_TRUE(again.ok()) << again.message();
    EXPECT_GT(SizeOf(path_), folded) << "the second half of the saves is in the file now";
    store.reset();
    auto reopened = SqlitePrefsStore::Open(path_, &warning);
    ASSERT_NE(reopened, nullptr) << warning;
    // 40 "slot" keys and 40 "more" keys, all different: no save was lost, not even one whose flush
    // reported the failed fold.
    EXPECT_EQ(reopened->Entries().size(), 80u);
}

}  // namespace
}  // namespace platform
