/*
 * Turns the executable's build id and the bytes of a load's files into a 64-bit key, and remembers
 * that key as the name of a file in one folder. Looking a key up is therefore a single stat, while
 * Keep writes the file and LastKept goes the other way, from file name back to key and from
 * contents to paths. With no folder set or no build id, lookups find nothing and Keep succeeds
 * without writing.
 */
#include "platform/level/LevelProofs.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/JsonFile.h"

namespace platform {
namespace {

// The bytes of the GNU build id note of the main program, read once.
std::string ReadBuildIdentity() {
    std::string identity;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            // The first object listed is the executable itself.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_NOTE)
                    continue;
                // Program headers give addresses relative to where the object was loaded, so the
                // load base is added.
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                const char* end = at + header.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof note);
                    const char* name = at + sizeof note;
                    // Name and descriptor are each padded to four bytes: a name of 5 bytes takes
                    // 8, one of 4 takes 4.
                    const char* desc = name + ((note.n_namesz + 3u) & ~3u);
                    // A note reaching past its segment ends the walk of this segment only; the
                    // next header is still tried.
                    if (desc + note.n_descsz > end)
                        break;
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0 && note.n_descsz > 0) {
                        static_cast<std::string*>(out)->assign(desc, note.n_descsz);
                        return 1;
                    }
                    at = desc + ((note.n_descsz + 3u) & ~3u);
                }
            }
            // A nonzero result stops the iteration, so a shared library's build id is never taken
            // for the game's. Without a note the identity stays empty.
            return 1;
        },
        &identity);
    return identity;
}

}  // namespace

LevelProofs::Key::Key() {
    // The identity goes in first, so the same files under another build give another key.
    const std::string_view identity = BuildIdentity();
    hash_.Add(identity.data(), identity.size());
}

void LevelProofs::Key::AddFile(std::string_view name, std::string_view bytes) {
    // The sizes mark where name and bytes end: without them "ab" with "c" and "a" with "bc" would
    // feed the hash the same bytes.
    const std::uint64_t sizes[2] = {name.size(), bytes.size()};
    hash_.Add(sizes, sizeof sizes);
    hash_.Add(name.data(), name.size());
    hash_.Add(bytes.data(), bytes.size());
}

std::string_view LevelProofs::BuildIdentity() {
    static const std::string identity = ReadBuildIdentity();
    return identity;
}

std::string LevelProofs::FileFor(std::uint64_t key) const {
    char name[32];
    // Padding to 16 digits keeps every name 24 characters long, which LastKept relies on: key 255
    // gives "00000000000000ff.checked".
    std::snprintf(name, sizeof name, "%016llx.checked", static_cast<unsigned long long>(key));
    return folder_ + "/" + name;
}

bool LevelProofs::Holds(std::uint64_t key) const {
    if (folder_.empty() || BuildIdentity().empty())
        return false;
    struct stat info {};
    // The file's existence is the whole answer; its list is not read here.
    return ::stat(FileFor(key).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Status LevelProofs::Keep(std::uint64_t key, const std::vector<std::string>& files) const {
    if (folder_.empty() || BuildIdentity().empty())
        return Status::Ok();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return Status::Error("Cannot make " + folder_ + ": " + error.message());
    // The file names the load's files, one a line; it is written beside and renamed into place,
    // so that it is whole as soon as it exists.
    std::string list;
    for (const std::string& file : files)
        list += file + '\n';
    const std::string path = FileFor(key);
    // The ".new" ending keeps an unfinished file from matching ".checked" in Holds or LastKept.
    const std::string written = path + ".new";
    const int fd =
        ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Status::Error("Cannot write " + written + ": " + std::strerror(errno));
    const bool whole = ::write(fd, list.data(), list.size()) == static_cast<ssize_t>(list.size());
    ::close(fd);
    if (!whole || ::rename(written.c_str(), path.c_str()) != 0) {
        ::unlink(written.c_str());
        return Status::Error("Cannot write " + path + ": " + std::strerror(errno));
    }
    // Only the latest load is kept: proofs of other builds or older files never apply again.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::filesystem::path& other = entry.path();
        if (other.extension() == ".checked" && other != path)
            std::filesystem::remove(other, error);
    }
    return Status::Ok();
}

LevelProofs::Last LevelProofs::LastKept() const {
    Last last;
    if (folder_.empty() || BuildIdentity().empty())
        return last;
    DIR* folder = ::opendir(folder_.c_str());
    if (!folder)
        return last;
    std::string name;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view found(entry->d_name);
        // "<16 hex digits>.checked"
        if (found.size() == 24 && found.ends_with(".checked")) {
            name = found;
            break;
        }
    }
    ::closedir(folder);
    if (name.empty())
        return last;
    std::uint64_t key = 0;
    for (const char c : std::string_view(name).substr(0, 16)) {
        // Only the lowercase digits FileFor writes are accepted; any other character makes the
        // result empty.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return last;
        // Each digit moves the earlier ones up four bits, so "1f" gives 1, then 1 * 16 + 15 = 31;
        // sixteen digits fill the key exactly.
        key = key << 4 | static_cast<std::uint64_t>(digit);
    }
    std::string list;
    if (!JsonFile::ReadText(folder_ + "/" + name, list))
        return last;
    // A list cut short names fewer files than the load read: their key then differs.
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\n', at);
        // A last line without its newline is taken as cut short and dropped, not returned as a
        // wrong path.
        if (end == std::string::npos)
            break;
        last.files.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    // Set only here, so each earlier return leaves key 0 and no files.
    last.key = key;
    return last;
}

}  // namespace platform
