// The tutorials and the capture tools seen from outside: a new player's first launch slows the game
// down until they have moved, then gives the normal speed back for good; the 1 key writes a
// numbered screenshot of the frame's size into the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProcessRunner.h"
#include "app/Screenshot.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

const std::string kTutorialScript = kSourceDir + "/tests/scripts/move_tutorial.json";
const std::string kMoveTutor = "Level/Rooms/Room1/Room1MoveTutor";

nlohmann::json ReadReport(const std::string& path) {
    std::ifstream in(path);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

std::string StateOf(const nlohmann::json& report, const std::string& path) {
    for (const nlohmann::json& tutor : report["tutorials"]) {
        if (tutor["path"] == path)
            return tutor["state"];
    }
    return "";
}

TEST(TutorialRunTest, TheMoveTutorialSlowsTheFirstLaunchUntilThePlayerMovesAndNeverAgain) {
    TempDir data;
    const std::string report = data.str() + "/report.json";
    // Stopped before the player moves: the game is slowed down and the tutorial is on.
    ProcessResult run =
        RunGame("--headless --seconds 0.8 --data-dir " + Quote(data.str()) + " --input " +
                Quote(kTutorialScript) + " --report " + Quote(report));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json r = ReadReport(report);
    EXPECT_EQ(StateOf(r, kMoveTutor), "started") << r.dump();
    EXPECT_LT(r["time_scale"].get<double>(), 0.5);

    // A new launch from the same data: nothing was finished yet, so it is on again; moving for
    // a second of real time ends it and the game runs at full speed.
    run = RunGame("--headless --data-dir " + Quote(data.str()) + " --input " +
                  Quote(kTutorialScript) + " --seconds 6 --report " + Quote(report));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    r = ReadReport(report);
    EXPECT_EQ(StateOf(r, kMoveTutor), "done") << r.dump();
    EXPECT_DOUBLE_EQ(r["time_scale"].get<double>(), 1.0);

    // Done for good: the next launch never slows down.
    run = RunGame("--headless --seconds 0.8 --data-dir " + Quote(data.str()) + " --report " +
                  Quote(report));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    r = ReadReport(report);
    EXPECT_EQ(StateOf(r, kMoveTutor), "done");
    EXPECT_DOUBLE_EQ(r["time_scale"].get<double>(), 1.0);
}

TEST(TutorialRunTest, TheOneKeyWritesANumberedScreenshotOfTheFrameSize) {
    TempDir data;
    const std::filesystem::path folder = data.path() / "Screenshots";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "360x640_0.png") << "an earlier picture";
    const ProcessResult run = RunGame("--offscreen --size 360x640 --seconds 4 --data-dir " +
                                      Quote(data.str()) + " --input " + Quote(kTutorialScript));
    if (run.exitCode == 1 && (run.err.find("cannot open the video") != std::string::npos ||
                              run.err.find("no OpenGL") != std::string::npos))
        GTEST_SKIP() << "no offscreen OpenGL here: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Screenshot shot;
    ASSERT_TRUE(shot.Load((folder / "360x640_1.png").string())) << "numbered on after _0";
    EXPECT_EQ(shot.width(), 360);
    EXPECT_EQ(shot.height(), 640);
    EXPECT_GT(shot.DistinctColours(), 10);
    std::ifstream earlier(folder / "360x640_0.png");
    std::string text;
    std::getline(earlier, text);
    EXPECT_EQ(text, "an earlier picture") << "nothing earlier is overwritten";
}

}  // namespace
}  // namespace gf::test
