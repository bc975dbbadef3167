/*
 * Keeps finished tile data under a 64-bit key, both in a short memory list and in checksummed
 * files. Find puts a mesh it read from disk into the list, so the next request for that key needs
 * no file. Keep fills the list before it touches the disk, so a mesh stays usable for this run
 * even when its write fails. WriteFile and ReadFile share FileHeader, and any mismatch in it makes
 * the file a miss.
 */
#include "platform/nav/NavMeshCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

constexpr char kMagic[4] = {'G', 'F', 'N', 'M'};

// Precedes the tile data in a mesh file.
struct FileHeader {
    // Stored as raw bytes, so reordering or resizing these fields changes the layout of every mesh
    // file.
    char magic[4];
    std::uint32_t format;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;  // NavMeshKey of the tile data
};

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    NavMeshKey sum;
    sum.Add(data, size);
    return sum.value();
}

// The tile data of the mesh file at `path` if it holds the mesh baked from `key`, whole.
bool ReadFile(const std::string& path, std::uint64_t key, std::vector<unsigned char>& data) {
    std::ifstream in(path, std::ios::binary);
    FileHeader header{};
    // The size is checked before the buffer is allocated, so a damaged header can ask for 64 MiB
    // at most.
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
        std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 ||
        header.format != NavMeshCache::kBakeFormat || header.key != key || header.size == 0 ||
        header.size > (64u << 20)) {
        return false;
    }
    std::vector<unsigned char> read(header.size);
    // A short file fails the read, a longer one the peek, and altered bytes the checksum. `data`
    // is assigned only after all three pass, so a miss leaves the caller's buffer as it was.
    if (!in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size())) ||
        in.peek() != std::ifstream::traits_type::eof() ||
        Checksum(read.data(), read.size()) != header.checksum) {
        return false;
    }
    data = std::move(read);
    return true;
}

// Writes the file of the mesh baked from `key`, replacing it whole.
Status WriteFile(const std::string& path, std::uint64_t key, const unsigned char* data,
                 std::size_t size) {
    // Written beside its place and renamed over it: a reader sees the old file or the new one.
    std::error_code error;
    // The process id keeps two running processes from writing to the same temporary file.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.format = NavMeshCache::kBakeFormat;
    header.key = key;
    header.size = size;
    header.checksum = Checksum(data, size);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing flushes what is still buffered, so a full disk shows in the stream state before
        // the rename can put a partial file in place.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return Status::Error("Cannot write " + temporary);
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return Status::Error("Cannot write " + path + ": " + error.message());
    }
    return Status::Ok();
}

}  // namespace

std::string NavMeshCache::FileIn(const std::string& folder, std::uint64_t key) {
    char name[32];
    // Sixteen zero-padded hex digits: key 0x2a gives 000000000000002a.navmesh, 24 characters,
    // which fits the buffer with its terminator.
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(key));
    return (std::filesystem::path(folder) / name).string();
}

bool NavMeshCache::Find(std::uint64_t key, std::vector<unsigned char>& data) {
    for (const Entry& e : entries_) {
        if (e.key == key) {
            data = e.data;
            return true;
        }
    }
    std::vector<unsigned char> read;
    if ((shippedFolder_.empty() || !ReadFile(FileIn(shippedFolder_, key), key, read)) &&
        (folder_.empty() || !ReadFile(FileFor(key), key, read))) {
        return false;
    }
    data = read;
    KeepInMemory(key, std::move(read));
    return true;
}

Status NavMeshCache::Keep(std::uint64_t key, const unsigned char* data, std::size_t size) {
    KeepInMemory(key, std::vector<unsigned char>(data, data + size));
    // Counted ahead of the file work, so a bake counts with no player folder set or when the write
    // fails.
    if (!shippedFolder_.empty())
        ++unshippedBakes_;
    if (folder_.empty())
        return Status::Ok();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return Status::Error("Cannot create folder " + folder_ + ": " + error.message());
    return WriteFile(FileFor(key), key, data, size);
}

void NavMeshCache::KeepInMemory(std::uint64_t key, std::vector<unsigned char> data) {
    // Dropping the same key first keeps keys unique, and replacing one of eight entries then
    // evicts no other.
    std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
    if (entries_.size() >= kKeptInMemory)
        entries_.erase(entries_.begin());
    entries_.push_back(Entry{key, std::move(data)});
}

}  // namespace platform
