// Runs the built gadget_factory executable in a test and captures its exit code and output.
#pragma once

#include <filesystem>
#include <string>

namespace gf::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `gadget_factory <args>` (arguments are passed to the shell as written).
ProcessResult RunGame(const std::string& args);

// A fresh empty folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace gf::test
