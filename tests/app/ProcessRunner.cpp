/*
 * Runs a command through the shell with its output sent to files in a throwaway folder, then reads
 * them back with the exit status. RunGame takes the same path with the quoted executable put in
 * front. The other helpers pick values out of what a run leaves behind: a printed listing, the
 * JSON report, the queued events.
 */
#include "app/ProcessRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "support/FileBytes.h"

namespace gf::test {

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

int CountLines(const std::string& text, const std::string& line) {
    int n = 0;
    // A match may start mid-line, so a prefix such as "Add money: " counts too.
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

int StoredInt(const std::string& listing, const std::string& key) {
    const std::string head = key + "\tint\t";
    // The leading newline keeps a key from matching the tail of a longer one.
    const std::size_t at = listing.starts_with(head) ? 0 : listing.find("\n" + head);
    if (at == std::string::npos)
        return -1;
    // `at` may be on the newline, so the head is searched again: for b in
    // "a\tint\t1\nb\tint\t25\n", at is 7 and value 14.
    const std::size_t value = listing.find(head, at) + head.size();
    return std::stoi(listing.substr(value, listing.find('\n', value) - value));
}

nlohmann::json ReportedMachine(const nlohmann::json& report, const std::string& path) {
    for (const nlohmann::json& machine : report.value("machines", nlohmann::json::array())) {
        if (machine.value("path", "") == path)
            return machine;
    }
    return nullptr;
}

std::vector<nlohmann::json> AnalyticsEvents(const TempDir& data) {
    std::vector<nlohmann::json> events;
    std::ifstream in(data.path() / "analytics.jsonl");
    // A missing file gives no events; a malformed line throws.
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("gf-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

ProcessResult RunGame(const std::string& args) {
    return RunShell(Quote(GF_EXECUTABLE) + " " + args);
}

ProcessResult RunShell(const std::string& command) {
    TempDir capture;
    const auto out = capture.path() / "out.txt";
    const auto err = capture.path() / "err.txt";
    const std::string line =
        command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(line.c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read before `capture` goes, since its destructor deletes both files.
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
}

}  // namespace gf::test
