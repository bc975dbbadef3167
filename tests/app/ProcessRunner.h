// Runs the built gadget_factory executable in a test and captures its exit code and output.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gf::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `gadget_factory <args>` (arguments are passed to the shell as written).
ProcessResult RunGame(const std::string& args);
// Runs a shell command line, capturing its output; -1 as the exit code when it did not exit.
ProcessResult RunShell(const std::string& command);

// `s` in single quotes, for a shell command line (paths of the test's own making hold no quote).
std::string Quote(const std::string& s);

// How many times `line` occurs in `text`.
int CountLines(const std::string& text, const std::string& line);

// The integer stored under `key` as the prefs tool lists it (`prefs` with no command), or -1 when
// the listing holds no integer of that key.
int StoredInt(const std::string& listing, const std::string& key);

// The entry of a run report's "machines" for the machine at object path `path`, or null.
nlohmann::json ReportedMachine(const nlohmann::json& report, const std::string& path);

class TempDir;
// The analytics events the game queued in a data folder, in order.
std::vector<nlohmann::json> AnalyticsEvents(const TempDir& data);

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
