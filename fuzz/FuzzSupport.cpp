/*
 * Swaps the buffers of std::cout and std::cerr for one that discards its input, and manages a
 * scratch folder for the process. Function-local statics hold both the buffer and the folder's
 * path, so each is set up on first use and reused by later calls.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <vector>

namespace gf::fuzz {
namespace {

// A stream buffer that drops whatever is written to it.
class NullBuffer final : public std::streambuf {
  protected:
    // A result other than eof tells the stream the character was accepted, so it stays in a good
    // state.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

void SilenceStandardStreams() {
    static NullBuffer buffer;
    std::cout.rdbuf(&buffer);
    std::cerr.rdbuf(&buffer);
}

const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string base;
        // An empty TMPDIR counts as unset; otherwise the folder would land in the file system's
        // root.
        if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0')
            base = tmp;
        else if (std::filesystem::is_directory("/dev/shm"))
            base = "/dev/shm";
        else
            base = "/tmp";
        std::string pattern = base + "/gf-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr) {
            std::perror("gf fuzz: cannot make a scratch folder");
            std::abort();
        }
        return std::string(buffer.data());
    }();
    // Registered after `dir` is built: exit handlers run in reverse order, so the path still
    // exists when this one reads it.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return dir;
}

void EmptyDir(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace gf::fuzz
