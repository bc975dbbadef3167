// Level 1 played from a fresh data folder by the input script a player's afternoon would look like:
// start the game (moving ends the move tutorial), collect the start money, buy the chain machine
// by machine, carry components and devices, serve customers at the cash desk, collect their money,
// buy the gamepad line, the first upgrade and the bank, fill the bank. Seen from outside through
// the log, the store, the analytics queue and the run report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

const std::string kLevel1Script = kSourceDir + "/tests/scripts/level1.json";

TEST(Level1Test, TheScriptedPlayFromAFreshInstallWinsTheLevelAndOpensRoomTwo) {
    TempDir data;
    const std::string report = data.str() + "/report.json";
    const ProcessResult run = RunGame("--headless --data-dir " + Quote(data.str()) + " --input " +
                                      Quote(kLevel1Script) + " --report " + Quote(report));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The log: one run of level 1, won (the bank's level change logs the win a second time), then
    // level 2 under way.
    EXPECT_EQ(CountLines(run.out, "GameController: Start Game (level 1)\n"), 1) << run.out;
    EXPECT_GE(CountLines(run.out, "GameController: Game WIN (level 1)\n"), 1) << run.out;
    EXPECT_EQ(CountLines(run.out, "GameController: Game LOSE"), 0);
    EXPECT_EQ(CountLines(run.out, "GameController: Start Game (level 2)\n"), 1) << run.out;
    // Every sale's money was collected a note at a time.
    EXPECT_GT(CountLines(run.out, "Add money: "), 20);

    // The store: level 2, and every machine of room 1 bought and saved as built.
    const ProcessResult listed = RunGame("prefs --data-dir " + Quote(data.str()));
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(StoredInt(listed.out, "LevelNumber"), 2) << listed.out;
    EXPECT_EQ(StoredInt(listed.out, "IsNoFirstGame"), 1);
    EXPECT_EQ(StoredInt(listed.out, "Room1BankCurrentSum"), 2500);
    // Each tutorial of the level led the way once and is over: moving, the first loop (its end
    // machine built) and the first upgrade (the red machine's speed bought).
    EXPECT_EQ(StoredInt(listed.out, "_Tutor-Room1MoveTutorIsDone"), 1);
    EXPECT_EQ(StoredInt(listed.out, "_Machine-Room1LoopTutorDoneIsCreated"), 1);
    EXPECT_EQ(StoredInt(listed.out, "Room1RedComponentMachine_SpeedLevel"), 1);
    for (const char* machine :
         {"Room1RedComponentMachine", "Room1WatchMachine", "Room1WatchShelf", "Room1CashDesk",
          "Room1GamepadMachine", "Room1GreenComponentMachine", "Room1GamepadShelf", "Room1Bank"}) {
        EXPECT_EQ(StoredInt(listed.out, std::string("_Machine-") + machine + "IsCreated"), 1)
            << machine;
    }

    // The analytics queue: level 1 started once and completed once, with its play time.
    int started = 0;
    int completed = 0;
    int playTime = -1;
    for (const nlohmann::json& e : AnalyticsEvents(data)) {
        if (e.value("event", "") != "progression")
            continue;
        const nlohmann::json& names = e["progression"];
        if (names.empty() || names[0] != "Level_1")
            continue;
        if (e["status"] == "start")
            ++started;
        if (e["status"] == "complete") {
            ++completed;
            ASSERT_EQ(names.size(), 2u) << e.dump();
            const std::string time = names[1].get<std::string>();
            ASSERT_TRUE(time.starts_with("PlayTime_")) << time;
            playTime = std::stoi(time.substr(9));
        }
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    // A level of a few minutes, not one the script could win in seconds.
    EXPECT_GT(playTime, 120);

    // The report: the run ended in room 2's first frames, with room 1 all built.
    std::ifstream in(report);
    ASSERT_TRUE(in) << report;
    const nlohmann::json r = nlohmann::json::parse(in);
    EXPECT_EQ(r["level"], 2);
    EXPECT_GT(r["game_seconds"].get<double>(), playTime);
    // Devices were sold all through the level; none waited for its customers for long.
    const double waited = r["longest_shelf_wait_seconds"].get<double>();
    EXPECT_GT(waited, 1.0);
    EXPECT_LT(waited, 60.0);
    EXPECT_DOUBLE_EQ(r["time_scale"].get<double>(), 1.0);
    for (const nlohmann::json& tutor : r["tutorials"])
        EXPECT_EQ(tutor["state"], "done") << tutor["path"];
    for (const nlohmann::json& machine : r["machines"]) {
        if (machine["path"].get<std::string>().starts_with(kRoom1)) {
            EXPECT_EQ(machine["state"], "created") << machine["path"];
        }
    }
}

// A launch from level files this build has checked before builds room 2 only when the level
// opens it; the play is the same as a first install's, which builds every room at once.
TEST(Level1Test, AnInstallWhoseLevelFilesWereCheckedBeforePlaysTheScriptTheSameWay) {
    struct Run {
        ProcessResult played;
        std::string stored;
        std::vector<nlohmann::json> analytics;
        nlohmann::json report;
    };
    const auto play = [](const TempDir& data) {
        Run run;
        const std::string report = data.str() + "/report.json";
        run.played = RunGame("--headless --data-dir " + Quote(data.str()) + " --input " +
                             Quote(kLevel1Script) + " --report " + Quote(report));
        run.stored = RunGame("prefs --data-dir " + Quote(data.str())).out;
        for (nlohmann::json event : AnalyticsEvents(data)) {
            event.erase("time");  // the wall clock
            run.analytics.push_back(std::move(event));
        }
        std::ifstream in(report);
        run.report = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        return run;
    };
    TempDir fresh;
    const Run first = play(fresh);
    ASSERT_EQ(first.played.exitCode, 0) << first.played.err;
    TempDir checked;
    std::filesystem::copy(fresh.path() / "levels", checked.path() / "levels");
    const Run next = play(checked);
    ASSERT_EQ(next.played.exitCode, 0) << next.played.err;

    EXPECT_EQ(next.played.out, first.played.out);
    EXPECT_EQ(next.played.err, first.played.err);
    EXPECT_EQ(next.stored, first.stored);
    EXPECT_EQ(next.analytics, first.analytics);
    // The report lists the machines of the rooms built: rooms 1 and 2 here, as they were in
    // the first install's run, which also built room 3.
    nlohmann::json firstReport = first.report;
    nlohmann::json nextReport = next.report;
    ASSERT_TRUE(firstReport.is_object() && nextReport.is_object());
    nlohmann::json shown = nlohmann::json::array();
    for (const nlohmann::json& machine : firstReport["machines"]) {
        if (!machine["path"].get<std::string>().starts_with("Level/Rooms/Room3/"))
            shown.push_back(machine);
    }
    EXPECT_GT(shown.size(), 10u);
    EXPECT_EQ(nextReport["machines"], shown);
    firstReport.erase("machines");
    nextReport.erase("machines");
    EXPECT_EQ(nextReport, firstReport);
}

}  // namespace
}  // namespace gf::test
