// The first launch waits for the start button; a later launch starts the run at once. Both seen
// from outside, through the log, the analytics queue and the store.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

TEST(GameStartTest, TheFirstLaunchStartsWhenTheStartButtonIsTapped) {
    TempDir data;
    const std::string run = "--headless --data-dir " + Quote(data.str()) + " --seconds 3";

    const ProcessResult idle = RunGame(run);
    ASSERT_EQ(idle.exitCode, 0) << idle.err;
    EXPECT_EQ(CountLines(idle.out, "GameController: Start Game"), 0) << idle.out;

    const ProcessResult tapped =
        RunGame(run + " --input " + Quote(kSourceDir + "/tests/scripts/start_game.json"));
    ASSERT_EQ(tapped.exitCode, 0) << tapped.err;
    EXPECT_EQ(CountLines(tapped.out, "GameController: Start Game (level 1)\n"), 1) << tapped.out;

    int starts = 0;
    for (const nlohmann::json& e : AnalyticsEvents(data)) {
        if (e.value("event", "") != "progression")
            continue;
        EXPECT_EQ(e["status"], "start");
        EXPECT_EQ(e["progression"], nlohmann::json::array({"Level_1"}));
        ++starts;
    }
    EXPECT_EQ(starts, 1);
}

TEST(GameStartTest, ALaterLaunchStartsAtOnceWithoutThePopup) {
    TempDir data;
    ASSERT_EQ(
        RunGame("prefs --data-dir " + Quote(data.str()) + " set IsNoFirstGame int 1").exitCode, 0);
    const ProcessResult run =
        RunGame("--headless --data-dir " + Quote(data.str()) + " --seconds 0.1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "GameController: Start Game (level 1)\n");
}

}  // namespace
}  // namespace gf::test
