#include "platform/level/LevelProofs.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                const char* end = at + header.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof note);
                    const char* name = at + sizeof note;
                    const char* desc = name + ((note.n_namesz + 3u) & ~3u);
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
            return 1;
        },
        &identity);
    return identity;
}

}  // namespace

LevelProofs::Key::Key() {
    const std::string_view identity = BuildIdentity();
    hash_.Add(identity.data(), identity.size());
}

void LevelProofs::Key::AddFile(std::string_view name, std::string_view bytes) {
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
    std::snprintf(name, sizeof name, "%016llx.checked", static_cast<unsigned long long>(key));
    return folder_ + "/" + name;
}

bool LevelProofs::Holds(std::uint64_t key) const {
    if (folder_.empty() || BuildIdentity().empty())
        return false;
    struct stat info {};
    return ::stat(FileFor(key).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Status LevelProofs::Keep(std::uint64_t key) const {
    if (folder_.empty() || BuildIdentity().empty())
        return Status::Ok();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return Status::Error("Cannot make " + folder_ + ": " + error.message());
    // An empty file says all there is to say: it is whole as soon as it exists.
    const std::string path = FileFor(key);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Status::Error("Cannot write " + path + ": " + std::strerror(errno));
    ::close(fd);
    // Only the latest load is kept: proofs of other builds or older files never apply again.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::filesystem::path& other = entry.path();
        if (other.extension() == ".checked" && other != path)
            std::filesystem::remove(other, error);
    }
    return Status::Ok();
}

}  // namespace platform
