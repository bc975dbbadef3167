#include "platform/store/StoreFiles.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace platform {

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

constexpr std::size_t kWalHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kWalMagic = 0x377f0682;  // | 1: checksums of big-endian words
constexpr std::uint32_t kWalVersion = 3007000;

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t LittleEndian(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

// SQLite's log checksum, continued from sum over size bytes (a multiple of 8).
void Checksum(const unsigned char* data, std::size_t size, bool bigEndian,
              std::array<std::uint32_t, 2>& sum) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint32_t x0 = bigEndian ? BigEndian(data + at) : LittleEndian(data + at);
        const std::uint32_t x1 = bigEndian ? BigEndian(data + at + 4) : LittleEndian(data + at + 4);
        sum[0] += x0 + sum[1];
        sum[1] += x1 + sum[0];
    }
}

}  // namespace

std::string StoreFiles::AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    for (int counter = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm");
         ++counter) {
        name = base + "-" + std::to_string(counter);
    }
    return name;
}

Status StoreFiles::MoveAside(const std::string& path, const std::string& aside) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (*suffix != '\0' && !Exists(from)) {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(from, aside + suffix, error);
        if (error) {
            return Status::Error("cannot rename " + from + ": " + error.message());
        }
    }
    return Status::Ok();
}

Status StoreFiles::Copy(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, error);
    if (error) {
        std::filesystem::remove(to, error);
        return Status::Error("cannot copy " + from + " to " + to + ": " + error.message());
    }
    return Status::Ok();
}

std::string StoreFiles::RealPath(const std::string& path) {
    // The log and the shared memory are named after the file SQLite really opens, the target of
    // a link: so must the file the syncer puts on the disk be.
    // A link to a file not made yet is followed by hand: SQLite creates the file it points to.
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path followed = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(followed, error); ++hops) {
        const fs::path target = fs::read_symlink(followed, error);
        if (error)
            break;
        followed = target.is_absolute() ? target : followed.parent_path() / target;
    }
    fs::path real = fs::weakly_canonical(followed, error);
    return error || real.empty() ? path : real.string();
}

bool StoreFiles::IsWalIntact(const std::string& walPath, std::string* reason) {
    // No log, or something other than a file in its place (which SQLite then refuses): no
    // commits in it to lose.
    std::error_code error;
    if (!std::filesystem::is_regular_file(walPath, error))
        return true;
    std::ifstream in(walPath, std::ios::binary);
    if (!in)
        return true;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty())
        return true;
    auto damaged = [&](std::string why) {
        if (reason != nullptr)
            *reason = std::move(why);
        return false;
    };
    if (bytes.size() < kWalHeaderSize)
        return damaged("the log is shorter than its header");
    const unsigned char* header = bytes.data();
    const std::uint32_t magic = BigEndian(header);
    const std::uint32_t pageSize = BigEndian(header + 8);
    if ((magic & ~1u) != kWalMagic || BigEndian(header + 4) != kWalVersion)
        return damaged("the log's header is not a log header");
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return damaged("the log's header gives a page size of " + std::to_string(pageSize));
    const bool bigEndian = (magic & 1u) != 0;
    std::array<std::uint32_t, 2> sum{0, 0};
    Checksum(header, 24, bigEndian, sum);
    if (sum[0] != BigEndian(header + 24) || sum[1] != BigEndian(header + 28))
        return damaged("the log's header checksum is wrong");

    // A write stopped by a crash or a kill leaves only the log's last frames short or wrong, in a
    // transaction that never committed: a bad frame is damage only when the log goes on after it.
    const std::size_t frameSize = kFrameHeaderSize + pageSize;
    auto isCurrentRunAt = [&](std::size_t at) {
        return at + kFrameHeaderSize <= bytes.size() &&
               BigEndian(bytes.data() + at + 8) == BigEndian(header + 16) &&
               BigEndian(bytes.data() + at + 12) == BigEndian(header + 20);
    };
    int frame = 1;
    for (std::size_t at = kWalHeaderSize; isCurrentRunAt(at); at += frameSize, ++frame) {
        const unsigned char* frameHeader = bytes.data() + at;
        const bool isLast = !isCurrentRunAt(at + frameSize);
        if (at + frameSize > bytes.size())
            return true;  // cut short at the end: the last write did not finish
        Checksum(frameHeader, 8, bigEndian, sum);
        Checksum(frameHeader + kFrameHeaderSize, pageSize, bigEndian, sum);
        if (sum[0] != BigEndian(frameHeader + 16) || sum[1] != BigEndian(frameHeader + 20)) {
            if (isLast)
                return true;
            return damaged("frame " + std::to_string(frame) +
                           " of the log has a wrong checksum, and frames follow it");
        }
    }
    return true;
}

}  // namespace platform
