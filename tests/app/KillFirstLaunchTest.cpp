// A first launch killed at any step of making its store (each write, sync and rename of the new
// file) leaves a data folder the next launch starts from without a word about damage: either no
// store yet, made then, or a whole one. The game runs under strace, which counts those steps in a
// launch to the end and then kills one launch at each of them with SIGKILL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/ProcessRunner.h"
#include "support/FileBytes.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

std::string Describe(const ProcessResult& r) {
    return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

const char* const kCalls[] = {"pwrite64", "fdatasync", "rename"};

// One step to kill at: call number `n` (from 1) of one kind.
struct Step {
    std::string call;
    int n = 0;
};

// A one-frame launch into an empty data folder, strace watching the calls that make the store;
// killed as the step begins, when given.
ProcessResult Launch(const fs::path& data, const fs::path& trace, const Step& killAt) {
    const std::string store = (data / "prefs.sqlite").string();
    std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -o " + Quote(trace.string()) +
                          " -P " + Quote(store) + " -P " + Quote(store + ".new") +
                          " -e trace=pwrite64,fdatasync,rename";
    if (killAt.n > 0)
        command += " -e inject=" + killAt.call + ":signal=SIGKILL:when=" + std::to_string(killAt.n);
    command += " " + Quote(GF_EXECUTABLE) + " --headless --level " + Quote(kShippedLevel) +
               " --data-dir " + Quote(data.string()) + " --seconds 0.02";
    return RunShell(command);
}

TEST(KillFirstLaunchTest, AKillAtAnyStepOfMakingTheStoreLeavesNoStoreOrAWholeOne) {
    if (RunShell("strace -V").exitCode != 0)
        GTEST_SKIP() << "strace is missing (tools/install-deps installs it)";
    if (RunShell("strace -f -o /dev/null true").exitCode != 0)
        GTEST_SKIP() << "strace cannot trace here (ptrace is not permitted)";

    TempDir root;
    const fs::path whole = root.path() / "whole";
    fs::create_directories(whole);
    const ProcessResult clean = Launch(whole, root.path() / "whole.trace", {});
    ASSERT_EQ(clean.exitCode, 0) << Describe(clean);
    const std::string trace = ReadBytes(root.path() / "whole.trace");
    std::vector<Step> steps;
    for (const char* call : kCalls) {
        const int count = CountLines(trace, std::string(call) + "(");
        for (int n = 1; n <= count; ++n)
            steps.push_back({call, n});
    }
    ASSERT_GT(CountLines(trace, "rename("), 0) << "the store was not renamed into place\n" << trace;

    struct Killed {
        ProcessResult run;
        std::string trace;
        ProcessResult next;
        ProcessResult listed;
        bool leftOver = false;
    };
    std::vector<Killed> killed(steps.size());
    std::vector<std::thread> launches;
    for (std::size_t n = 1; n <= steps.size(); ++n) {
        launches.emplace_back([&, n] {
            const fs::path data = root.path() / ("kill" + std::to_string(n));
            fs::create_directories(data);
            const fs::path traceFile = root.path() / ("kill" + std::to_string(n) + ".trace");
            Killed& k = killed[n - 1];
            k.run = Launch(data, traceFile, steps[n - 1]);
            k.trace = ReadBytes(traceFile);
            k.next = RunGame("--headless --level " + Quote(kShippedLevel) + " --data-dir " +
                             Quote(data.string()) + " --seconds 0.02");
            k.listed = RunGame("prefs --data-dir " + Quote(data.string()));
            k.leftOver = fs::exists(data / "prefs.sqlite.new");
        });
    }
    for (std::thread& launch : launches)
        launch.join();

    for (std::size_t n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE("killed at " + steps[n - 1].call + " " + std::to_string(steps[n - 1].n));
        const Killed& k = killed[n - 1];
        EXPECT_NE(k.trace.find("killed by SIGKILL"), std::string::npos) << Describe(k.run);
        EXPECT_EQ(k.next.exitCode, 0) << Describe(k.next);
        EXPECT_EQ(k.next.err.find("damaged"), std::string::npos) << Describe(k.next);
        EXPECT_EQ(k.listed.exitCode, 0) << Describe(k.listed);
        EXPECT_NE(k.listed.out.find("PlayerSpeedLevel\tint\t0"), std::string::npos)
            << Describe(k.listed);
        EXPECT_FALSE(k.leftOver) << "the half-made store of the killed launch is still there";
    }
}

}  // namespace
}  // namespace gf::test
