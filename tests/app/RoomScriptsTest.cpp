// Rooms 2 and 3 played through the executable from the start of their level by the input scripts a
// player who knows them would make (tools/room-scripts writes them): every machine bought in its
// paying spot, staff hired and upgrades bought in their popups, the second colours opened at their
// stations, the bank filled. Seen from outside through the log, the store and the analytics queue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ProcessRunner.h"

namespace gf::test {
namespace {

struct RoomRun {
    int level;
    const char* room;
    const char* script;
    std::vector<std::string> machines;   // every machine of the room
    std::vector<std::string> raised;     // saved levels the script raises from 0
    std::vector<std::string> soldNotes;  // "Add money: " values the player must have collected
    const char* end;                     // the line the win ends with
};

std::ostream& operator<<(std::ostream& out, const RoomRun& c) {
    return out << c.room;
}

const RoomRun kRuns[] = {
    {2,
     "Room2",
     "room2.json",
     {"GreenComponentMachine", "GamepadMachine", "GamepadShelf", "CashDesk", "HeadphonesMachine",
      "BlueComponentMachine", "HeadphonesShelf", "Bank", "StaffBoard", "DeliveryMachine"},
     {"StaffBoard_ShopAssistants", "StaffBoard_ProductionAssistants", "CashDesk_Cashiers"},
     {"500", "1000"},
     "GameController: Start Game (level 3)"},
    {3,
     "Room3",
     "room3.json",
     {"BlueComponentMachine", "HeadphonesMachine", "HeadphonesShelf", "CashDesk",
      "SmartphoneMachine", "OrangeComponentMachine", "SmartphoneShelf", "SecondCashDesk",
      "CameraMachine", "RedComponentMachine", "GreenComponentMachine", "CameraShelf", "Bank",
      "StaffBoard", "DeliveryMachine"},
     {"HeadphonesMachine_ColorsLevel", "SmartphoneMachine_ColorsLevel", "CameraMachine_ColorsLevel",
      "StaffBoard_ShopAssistants", "StaffBoard_ProductionAssistants"},
     // A camera of two colours sells for twice a camera's price.
     {"1000", "2000", "4000", "8000"},
     "GameController: Factory COMPLETE (level 3)"},
};

class RoomScriptsTest : public testing::TestWithParam<RoomRun> {};

TEST_P(RoomScriptsTest, TheScriptedPlayBuysTheWholeRoomAndFillsItsBank) {
    const RoomRun& c = GetParam();
    TempDir data;
    for (const auto& [key, value] : {std::pair{"LevelNumber", c.level}, {"IsNoFirstGame", 1}}) {
        ASSERT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set " + key + " int " +
                          std::to_string(value))
                      .exitCode,
                  0);
    }
    const std::string script = std::string(GF_SOURCE_DIR) + "/tests/scripts/" + c.script;
    const ProcessResult run = RunGame("--headless --seed 1 --data-dir " + Quote(data.str()) +
                                      " --input " + Quote(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::string level = std::to_string(c.level);
    // The level started, then was won (the last room starts again after its win and plays on).
    const std::size_t started = run.out.find("GameController: Start Game (level " + level + ")\n");
    const std::size_t won = run.out.find("GameController: Game WIN (level " + level + ")\n");
    ASSERT_NE(won, std::string::npos) << run.out;
    EXPECT_LT(started, won);
    EXPECT_GE(CountLines(run.out, std::string(c.end) + "\n"), 1) << run.out;
    for (const std::string& note : c.soldNotes)
        EXPECT_GE(CountLines(run.out, "Add money: " + note + "\n"), 1) << "no sale at " << note;

    const ProcessResult listed = RunGame("prefs --data-dir " + Quote(data.str()));
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    for (const std::string& machine : c.machines) {
        EXPECT_EQ(StoredInt(listed.out, "_Machine-" + std::string(c.room) + machine + "IsCreated"),
                  1)
            << machine;
    }
    for (const std::string& saved : c.raised)
        EXPECT_GE(StoredInt(listed.out, c.room + saved), 1) << saved;

    // The level was completed once, after minutes of play rather than seconds.
    int completed = 0;
    for (const nlohmann::json& e : AnalyticsEvents(data)) {
        const nlohmann::json& names = e.value("progression", nlohmann::json::array());
        if (e.value("status", "") != "complete" || names.size() != 2 ||
            names[0] != "Level_" + level)
            continue;
        ++completed;
        EXPECT_GT(std::stoi(names[1].get<std::string>().substr(9)), 300) << e.dump();
    }
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(LaterRooms, RoomScriptsTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RoomRun>& info) {
                             return std::string(info.param.room);
                         });

}  // namespace
}  // namespace gf::test
