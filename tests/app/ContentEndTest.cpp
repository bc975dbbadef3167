// The end of the content: once the last room's bank is full the factory is complete, and a launch
// of that save changes nothing; a full bank of an earlier room moves the game on once, never again
// at a later launch. Each case launches the real game (headless, content/game.json) several times
// on one save and reads the store after each launch as the next one reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Cat.h"
#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

const std::string kWin = "GameController: Game WIN";
const std::string kComplete = "GameController: Factory COMPLETE";

struct Launch {
    int level;      // the level number saved after the launch
    int wins;       // "Game WIN" lines it logs (a move to the next level logs two)
    int completes;  // "Factory COMPLETE" lines it logs
    // The input script of the launch ("" for none) and its length in game seconds.
    std::string input = "";
    const char* seconds = "3";
};

struct EndCase {
    const char* name;
    std::vector<std::pair<std::string, int>> saved;
    std::vector<Launch> launches;
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) {
    return out << c.name;
}

const EndCase kEndCases[] = {
    {"FinishedFactoryStaysAsItIs",
     {{"IsNoFirstGame", 1}, {"LevelNumber", 3}, {"Room3BankCurrentSum", 180000}},
     {{3, 0, 1}, {3, 0, 1}, {3, 0, 1}}},
    // Saves that the earlier rule had pushed past the last room keep their number.
    {"FinishedFactoryPastTheLastRoomKeepsItsNumber",
     {{"IsNoFirstGame", 1}, {"LevelNumber", 7}, {"Room3BankCurrentSum", 180000}},
     {{7, 0, 1}, {7, 0, 1}}},
    // The player pays the last 10 coins into room 3's bank: the run is won once, the factory is
    // complete, and the level number stays.
    {"LastBankFilledInPlayCompletesTheFactory",
     {{"IsNoFirstGame", 1},
      {"LevelNumber", 3},
      {"CoinsCount", 10},
      {"Room3BankCurrentSum", 179990},
      {"_Machine-Room3BankIsOpen", 1},
      {"_Machine-Room3BankIsCreated", 1}},
     {{3, 1, 1, R"([{"at": 0.2, "walk_to": "Level/Rooms/Room3/Room3Bank/Body/Zone"}])", "8"},
      {3, 0, 1}}},
    {"LeftRoomIsNotLeftAgain",
     {{"IsNoFirstGame", 1}, {"LevelNumber", 2}, {"Room1BankCurrentSum", 2500}},
     {{2, 0, 0}, {2, 0, 0}}},
    // Full while the level is still room 1's: the advance was cut short and happens once.
    {"CutShortAdvanceHappensOnce",
     {{"IsNoFirstGame", 1}, {"Room1BankCurrentSum", 2500}},
     {{2, 2, 0}, {2, 0, 0}, {2, 0, 0}}},
};

std::string Listing(const TempDir& data) {
    const ProcessResult listed = RunGame("prefs --data-dir " + Quote(data.str()));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    return listed.out;
}

int SavedLevel(const std::string& listing) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("LevelNumber\tint\t", 0) == 0)
            return std::stoi(line.substr(line.rfind('\t') + 1));
    }
    return 1;
}

class ContentEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(ContentEndTest, ALaunchChangesProgressOnlyWhenAnAdvanceIsDue) {
    const EndCase& c = GetParam();
    TempDir data;
    for (const auto& [key, value] : c.saved) {
        ASSERT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set " + key + " int " +
                          std::to_string(value))
                      .exitCode,
                  0);
    }
    std::string previous;
    for (std::size_t i = 0; i < c.launches.size(); ++i) {
        SCOPED_TRACE("launch " + std::to_string(i + 1));
        const Launch& expected = c.launches[i];
        std::string args = "--headless --level " + Quote(kShippedLevel) + " --data-dir " +
                           Quote(data.str()) + " --seconds " + expected.seconds;
        if (!expected.input.empty()) {
            const std::string script = (data.path() / "input.json").string();
            std::ofstream(script) << expected.input;
            args += " --input " + Quote(script);
        }
        const ProcessResult run = RunGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(CountLines(run.out, kWin), expected.wins) << run.out;
        EXPECT_EQ(CountLines(run.out, kComplete), expected.completes) << run.out;
        const std::string listing = Listing(data);
        EXPECT_EQ(SavedLevel(listing), expected.level);
        // The first launch of a hand-made save writes the values its objects load; from the
        // launch after the last advance on, not one stored key changes.
        if (i > 0 && expected.wins == 0) {
            EXPECT_EQ(listing, previous) << "a mere relaunch changed the store";
        }
        previous = listing;
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, ContentEndTest, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gf::test
