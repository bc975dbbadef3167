// The data folder from outside: one process on a folder at a time, a folder the store cannot live
// in, the exit of a run whose progress could not be saved, and what a headless run leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

std::string Headless(const std::string& dataDir) {
    return "--headless --seconds 1 --level " + Quote(kShippedLevel) + " --data-dir " +
           Quote(dataDir);
}

// The game, with the folder's lock held meanwhile by another process (flock(1), the lock the game
// takes itself).
ProcessResult RunWhileLocked(const TempDir& data, const std::string& args) {
    return RunShell("flock -n " + Quote(data.str() + "/prefs.lock") + " " + Quote(GF_EXECUTABLE) +
                    " " + args);
}

TEST(DataFolderTest, ASecondGameOrAPrefsEditOnAFolderInUseIsRefusedWithOneLine) {
    TempDir data;
    ASSERT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set CoinsCount int 7").exitCode,
              0);
    const std::string commands[] = {
        Headless(data.str()),
        "prefs --data-dir " + Quote(data.str()) + " reset",
        "prefs --data-dir " + Quote(data.str()) + " set CoinsCount int 9",
        "prefs --data-dir " + Quote(data.str()),
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ProcessResult refused = RunWhileLocked(data, command);
        EXPECT_EQ(refused.exitCode, 1) << refused.err;
        EXPECT_NE(refused.err.find("is using the data folder " + data.str()), std::string::npos)
            << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    }
    const ProcessResult listed = RunGame("prefs --data-dir " + Quote(data.str()));
    EXPECT_EQ(listed.out, "CoinsCount\tint\t7\n") << "nothing was changed meanwhile";
}

TEST(DataFolderTest, AFolderTheStoreCannotLiveInFailsThePrefsCommandAndTheRunSaysItIsUnsaved) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> make;  // the --data-dir
    };
    const Case cases[] = {
        {"a file where the folder goes",
         [](const TempDir& d) {
             std::ofstream(d.path() / "data") << "x";
             return d.str() + "/data";
         }},
        {"the store is a folder",
         [](const TempDir& d) {
             fs::create_directories(d.path() / "prefs.sqlite");
             return d.str();
         }},
        {"the log is a folder",
         [](const TempDir& d) {
             fs::create_directories(d.path() / "prefs.sqlite-wal");
             return d.str();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        const std::string dir = c.make(data);

        const ProcessResult edit =
            RunGame("prefs --data-dir " + Quote(dir) + " set CoinsCount int 5");
        EXPECT_NE(edit.exitCode, 0) << edit.err;
        EXPECT_NE(edit.err.find("gadget_factory prefs: "), std::string::npos) << edit.err;

        const ProcessResult run = RunGame(Headless(dir));
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find("progress of this run is not saved"), std::string::npos) << run.err;
    }
}

// A headless run leaves the world to the process's end, but not the store: it is closed (its
// log folded into the file, the folder unlocked) with what the run wrote in it, and the level it
// checked is remembered for the next launch, which plays the same.
TEST(DataFolderTest, AHeadlessRunEndsWithItsStoreClosedAndWhatItWroteKept) {
    TempDir data;
    const ProcessResult first = RunGame(Headless(data.str()));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* left : {"prefs.sqlite-wal", "prefs.sqlite-shm"})
        EXPECT_FALSE(fs::exists(data.path() / left)) << left;
    int proofs = 0;
    for (const auto& entry : fs::directory_iterator(data.path() / "levels"))
        proofs += entry.path().extension() == ".checked";
    EXPECT_EQ(proofs, 1);

    // The first launch's defaults, written in its first frame.
    const ProcessResult saved = RunGame("prefs --data-dir " + Quote(data.str()));
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(CountLines(saved.out, "_Machine-Room1PlayerBoardIsCreated\tint\t1\n"), 1)
        << saved.out;

    const ProcessResult next = RunGame(Headless(data.str()));
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, first.out);
    EXPECT_EQ(RunGame("prefs --data-dir " + Quote(data.str())).out, saved.out);
}

}  // namespace
}  // namespace gf::test
