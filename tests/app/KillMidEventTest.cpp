// Killing the game at any write of its store while a game event saves several values leaves a
// save that holds all of the event or none of it. Each case prepares a save in which the next
// launch of the real game (headless, with content/game.json, driven by an input script) runs one
// event. A first run under strace counts the writes the game makes to the store's log; then the
// game is run again from the same save once for every write, killed by strace with SIGKILL as that
// write begins, and the store is read as the next launch reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ProcessRunner.h"
#include "support/FileBytes.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

const std::string kStartButton = "UI/StartPopup/StartPopupBody/StartButton";

// Every key with its value as the `prefs` command lists it ("int\t5").
using Store = std::map<std::string, std::string>;

struct EventCase {
    const char* name;
    // Written before a first, settling launch that loads the save and runs no event.
    std::vector<std::pair<std::string, int>> saved;
    // Written after it: what makes the next launch run the event.
    std::vector<std::pair<std::string, int>> trigger;
    // The input script of the event's launch ("" for none) and its length in game seconds.
    std::string input;
    const char* seconds;
    // The values the event saves; each of them changes. (The start-ups of the objects the event
    // shows save their loaded values a frame later, all in one commit.)
    std::vector<std::string> keys;
};

std::ostream& operator<<(std::ostream& out, const EventCase& c) {
    return out << c.name;
}

std::string MachineKey(const std::string& machine, const char* flag) {
    return "_Machine-" + machine + flag;
}

// The machines of room 1 up to the cash desk, bought.
std::vector<std::pair<std::string, int>> FirstLineBought() {
    std::vector<std::pair<std::string, int>> keys = {{"IsNoFirstGame", 1}};
    for (const char* machine :
         {"Room1RedComponentMachine", "Room1WatchMachine", "Room1WatchShelf", "Room1CashDesk"}) {
        keys.emplace_back(MachineKey(machine, "IsOpen"), 1);
        keys.emplace_back(MachineKey(machine, "IsCreated"), 1);
    }
    return keys;
}

const EventCase kEventCases[] = {
    {"StartMoney",
     {},
     {},
     R"([{"at": 0.5, "tap": ")" + kStartButton +
         R"("}, {"after": 0.5, "walk_to": "Level/Rooms/Room1/Room1StartMoney"}])",
     "3",
     {"CoinsCount", "IsNoFirstGame", MachineKey("Room1RedComponentMachine", "IsOpen"),
      MachineKey("Room1RedComponentMachine", "IsCreated")}},
    // Paid in full: 0.7 s after the start the machine is built, opening its shelf and the green
    // component machine its colours call for.
    {"GamepadMachineBought",
     FirstLineBought(),
     {{"Room1GamepadMachineBlankCurrentSum", 400}},
     "",
     "1.5",
     {MachineKey("Room1GamepadMachine", "IsCreated"), MachineKey("Room1GamepadShelf", "IsOpen"),
      MachineKey("Room1GamepadShelf", "IsCreated"),
      MachineKey("Room1GreenComponentMachine", "IsOpen"),
      MachineKey("Room1GreenComponentMachine", "IsCreated")}},
    // Full: a second after the start the bank moves the game on to room 2.
    {"BankFull", FirstLineBought(), {{"Room1BankCurrentSum", 2500}}, "", "2", {"LevelNumber"}},
};

std::string Shell(const ProcessResult& r) {
    return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

std::optional<Store> ReadStore(const fs::path& data, std::string* error) {
    const ProcessResult listed = RunGame("prefs --data-dir " + Quote(data.string()));
    if (listed.exitCode != 0 || !listed.err.empty()) {
        *error = Shell(listed);
        return std::nullopt;
    }
    Store store;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        store[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return store;
}

void SetInts(const fs::path& data, const std::vector<std::pair<std::string, int>>& keys) {
    for (const auto& [key, value] : keys) {
        const ProcessResult set = RunGame("prefs --data-dir " + Quote(data.string()) + " set " +
                                          key + " int " + std::to_string(value));
        ASSERT_EQ(set.exitCode, 0) << Shell(set);
    }
}

// The game's launch, under strace watching the writes to the store's log; killed as write
// `killAt` (counting from 1) begins, if given.
ProcessResult Launch(const EventCase& c, const fs::path& data, const fs::path& trace,
                     std::optional<int> killAt) {
    std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -o " + Quote(trace.string()) +
                          " -P " + Quote((data / "prefs.sqlite-wal").string()) +
                          " -e trace=pwrite64";
    if (killAt)
        command += " -e inject=pwrite64:signal=SIGKILL:when=" + std::to_string(*killAt);
    command += " " + Quote(GF_EXECUTABLE) + " --headless --level " + Quote(kShippedLevel) +
               " --data-dir " + Quote(data.string()) + " --seconds " + c.seconds;
    if (!c.input.empty())
        command += " --input " + Quote((data.parent_path() / "input.json").string());
    return RunShell(command);
}

// "" when every key of `keys` holds in `seen` what it holds in `expected` (a missing key counts
// as a value), else the first key that does not.
std::string FirstDifference(const Store& seen, const Store& expected,
                            const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const auto a = seen.find(key);
        const auto b = expected.find(key);
        const bool same = (a == seen.end()) == (b == expected.end()) &&
                          (a == seen.end() || a->second == b->second);
        if (!same)
            return key;
    }
    return "";
}

class KillMidEventTest : public testing::TestWithParam<EventCase> {};

TEST_P(KillMidEventTest, AKillAtAnyWriteOfTheEventLeavesAllOfItOrNoneOfIt) {
    const EventCase& c = GetParam();
    if (RunShell("strace -V").exitCode != 0)
        GTEST_SKIP() << "strace is missing (tools/install-deps installs it)";
    // A machine may forbid tracing altogether (a container without ptrace): nothing to kill by.
    if (RunShell("strace -f -o /dev/null true").exitCode != 0)
        GTEST_SKIP() << "strace cannot trace here (ptrace is not permitted)";

    TempDir root;
    const fs::path before = root.path() / "before";
    fs::create_directories(before);
    std::ofstream(root.path() / "input.json") << c.input;
    ASSERT_NO_FATAL_FAILURE(SetInts(before, c.saved));
    const ProcessResult settle = RunGame("--headless --level " + Quote(kShippedLevel) +
                                         " --data-dir " + Quote(before.string()) + " --seconds 1");
    ASSERT_EQ(settle.exitCode, 0) << Shell(settle);
    ASSERT_NO_FATAL_FAILURE(SetInts(before, c.trigger));
    std::string error;
    const std::optional<Store> was = ReadStore(before, &error);
    ASSERT_TRUE(was) << error;

    // The run to the end: how many writes the launch makes, and the save it leaves.
    const fs::path whole = root.path() / "whole";
    fs::copy(before, whole, fs::copy_options::recursive);
    const ProcessResult clean = Launch(c, whole, root.path() / "whole.trace", std::nullopt);
    ASSERT_EQ(clean.exitCode, 0) << Shell(clean);
    const std::string trace = ReadBytes(root.path() / "whole.trace");
    const int writes = CountLines(trace, "pwrite64(");
    const std::optional<Store> after = ReadStore(whole, &error);
    ASSERT_TRUE(after) << error;

    for (const std::string& key : c.keys) {
        EXPECT_EQ(FirstDifference(*was, *after, {key}), key)
            << "the event did not change " << key << "\n"
            << clean.out;
    }
    ASSERT_GT(writes, 0);

    // One launch per write, all at once, each from its own copy of the save.
    struct Killed {
        ProcessResult run;
        std::string trace;
        std::optional<Store> store;
        std::string error;
    };
    std::vector<Killed> killed(writes);
    std::vector<std::thread> launches;
    for (int n = 1; n <= writes; ++n) {
        launches.emplace_back([&, n] {
            const fs::path data = root.path() / ("kill" + std::to_string(n));
            fs::copy(before, data, fs::copy_options::recursive);
            const fs::path traceFile = root.path() / ("kill" + std::to_string(n) + ".trace");
            Killed& k = killed[n - 1];
            k.run = Launch(c, data, traceFile, n);
            k.trace = ReadBytes(traceFile);
            k.store = ReadStore(data, &k.error);
        });
    }
    for (std::thread& launch : launches)
        launch.join();

    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        const Killed& k = killed[n - 1];
        EXPECT_NE(k.trace.find("killed by SIGKILL"), std::string::npos) << Shell(k.run);
        ASSERT_TRUE(k.store) << "the next launch cannot read the store: " << k.error;
        const std::string fromBefore = FirstDifference(*k.store, *was, c.keys);
        const std::string fromAfter = FirstDifference(*k.store, *after, c.keys);
        EXPECT_TRUE(fromBefore.empty() || fromAfter.empty())
            << "a mix: " << fromBefore << " has changed but " << fromAfter << " has not";
    }
}

INSTANTIATE_TEST_SUITE_P(Events, KillMidEventTest, testing::ValuesIn(kEventCases),
                         [](const testing::TestParamInfo<EventCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gf::test
