#include "platform/store/FreshStoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The temporary database and whatever SQLite made beside it.
void RemoveTemporary(const std::string& temporary) {
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(temporary + suffix, ignored);
}

// Puts the file's data (or a folder's entries) on the disk.
bool Sync(const std::string& path, int flags, bool dataOnly, std::string* why) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    bool ok = fd >= 0 && (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0;
    if (!ok)
        *why = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    return ok;
}

}  // namespace

bool FreshStoreFile::IsMissing(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    return std::filesystem::is_regular_file(status) &&
           std::filesystem::file_size(path, error) == 0 && !error;
}

std::string FreshStoreFile::TemporaryPath(const std::string& path) {
    return path + ".new";
}

Status FreshStoreFile::Create(const std::string& path) {
    const std::string temporary = TemporaryPath(path);
    RemoveTemporary(temporary);  // left by a launch killed while making it

    // Nothing is synced while the file is built: until it is renamed it is nobody's store.
    // Switched to a write-ahead log last, so the file opens in that mode from the start.
    std::string build = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA application_id=";
    build.append(std::to_string(kApplicationId)).append("; ").append(kSchema);
    build.append("; PRAGMA journal_mode=WAL");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, build.c_str(), nullptr, nullptr, nullptr);
    std::string why;
    if (rc != SQLITE_OK)
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sqlite3_close(db) != SQLITE_OK && why.empty())
        why = "cannot close it";
    if (why.empty() && !Sync(temporary, O_RDONLY, true, &why))
        why = "cannot put it on disk: " + why;
    if (why.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
        why = "cannot rename it to " + path + ": " + std::strerror(errno);
    if (!why.empty()) {
        RemoveTemporary(temporary);
        return Status::Error("Cannot make preferences file " + temporary + ": " + why);
    }
    // The rename is on the disk once the folder is: a power cut before loses the new store
    // (the next launch makes it again), never its content.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::string ignored;
    Sync(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY, false, &ignored);
    return Status::Ok();
}

}  // namespace platform
