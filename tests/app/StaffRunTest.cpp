// Room 2 with its staff board bought, run through the executable: the player stands still for two
// minutes of game time while one production and one shop assistant keep the gamepad machine
// supplied and its devices on the shelf, and the desk's hired cashier sells them to customers.
// The same room without assistants sells nothing, so the sales are the assistants' doing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

const std::string kStaffScript = kSourceDir + "/tests/scripts/staff_room2.json";

void SetPref(const TempDir& data, const std::string& key, int value) {
    const ProcessResult set = RunGame("prefs --data-dir " + Quote(data.str()) + " set " + key +
                                      " int " + std::to_string(value));
    ASSERT_EQ(set.exitCode, 0) << set.err;
}

// A saved game in room 2 whose staff board is bought with `assistants` of each kind hired and
// whose desk has its cashier, played for two minutes with the player standing still.
nlohmann::json PlayRoom2(const TempDir& data, int assistants) {
    SetPref(data, "LevelNumber", 2);
    SetPref(data, "IsNoFirstGame", 1);
    SetPref(data, "_Machine-Room2StaffBoardIsCreated", 1);
    SetPref(data, "Room2StaffBoard_ShopAssistants", assistants);
    SetPref(data, "Room2StaffBoard_ProductionAssistants", assistants);
    SetPref(data, "Room2CashDesk_Cashiers", 1);
    const std::string report = data.str() + "/r.json";
    const ProcessResult run =
        RunGame("--headless --seconds 120 --data-dir " + Quote(data.str()) + " --input " +
                Quote(kStaffScript) + " --report " + Quote(report));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(report);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

int Count(const nlohmann::json& report, const std::string& machine, const std::string& stack) {
    const nlohmann::json entry = ReportedMachine(report, kRoom2 + machine);
    return entry.is_null() ? -1 : entry["stacks"].value(stack, -1);
}

TEST(StaffRunTest, AssistantsKeepRoom2SellingWhileThePlayerStandsStill) {
    TempDir data;
    const nlohmann::json report = PlayRoom2(data, 1);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report.value("level", 0), 2);

    // One assistant of each kind, hired under the board's spawn point.
    ASSERT_EQ(report["assistants"].size(), 2u) << report["assistants"].dump();
    std::string kinds;
    for (const nlohmann::json& assistant : report["assistants"]) {
        kinds += assistant.value("kind", "?") + " ";
        EXPECT_EQ(assistant.value("path", "").rfind(kRoom2 + "Room2StaffBoard/SpawnPoint/", 0), 0u)
            << assistant.dump();
        EXPECT_EQ(assistant["position"].size(), 3u);
        EXPECT_TRUE(assistant["items"].is_number_integer());
    }
    EXPECT_TRUE(kinds == "shop production " || kinds == "production shop ") << kinds;

    // The player never moved and carries nothing.
    EXPECT_EQ(report["player"]["items"], 0);
    EXPECT_NEAR(report["player"]["position"][2].get<double>(), -5.5, 1e-3);

    // The gamepad machine's board got components, its devices reached the shelf and customers
    // bought them: the desk's money piles up.
    EXPECT_GT(Count(report, "Room2GamepadMachine", "output") +
                  Count(report, "Room2GamepadShelf", "shelf") +
                  Count(report, "Room2CashDesk", "money"),
              0);
    EXPECT_GT(
        ReportedMachine(report, kRoom2 + "Room2GamepadMachine")["stacks"]["boards"][0].get<int>(),
        0);
    EXPECT_GE(Count(report, "Room2CashDesk", "money"), 3) << report.dump();
}

TEST(StaffRunTest, Room2WithoutAssistantsSellsNothingWhileThePlayerStandsStill) {
    TempDir data;
    const nlohmann::json report = PlayRoom2(data, 0);
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(report["assistants"].empty());
    EXPECT_EQ(Count(report, "Room2GamepadShelf", "shelf"), 0);
    EXPECT_EQ(Count(report, "Room2CashDesk", "money"), 0);
}

}  // namespace
}  // namespace gf::test
