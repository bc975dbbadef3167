// The upgrades of the shipped game, content/game.json: every room has an upgrade zone whose popup
// sells every level of the room's machines (colours apart: room 3 sells them at stations on its
// device machines), the desk's cashier, the delivery machine's order size and time and the player's
// speed and power, each with a price for every step; every popup zone of a room (the staff board's
// too) stands clear of where customers walk and wait and of the paying spots, and its rows fit the
// portrait window without covering each other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/SaveableVariable.h"
#include "items/Player.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "production/Machine.h"
#include "progression/MachineActivator2.h"
#include "progression/OpenPopupZone.h"
#include "progression/VariableUpgradePanel.h"
#include "shop/CashMachine.h"
#include "support/SceneWalk.h"
#include "ui/Popup.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::WalkTree;

class UpgradeContentTest : public test::ShellTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(UpgradeContentTest, TheRoomsUpgradeZoneSellsEveryLevelOfItsMachinesDeskAndPlayer) {
    LoadGame();
    const std::string roomName = GetParam();
    const platform::GameObject& room = Obj("Level/Rooms/" + roomName);
    const OpenPopupZone& zone =
        Get<OpenPopupZone>("Level/Rooms/" + roomName + "/" + roomName + "UpgradeZone");
    ASSERT_NE(zone.TargetPopup(), nullptr);

    // What the popup sells: each variable with the number of priced steps.
    std::map<const SaveableVariable*, std::size_t> sold;
    for (const VariableUpgradePanel* panel :
         test::ComponentsUnder<VariableUpgradePanel>(zone.TargetPopup()->gameObject())) {
        ASSERT_NE(panel->Variable(), nullptr) << panel->gameObject().Path();
        EXPECT_EQ(sold.count(panel->Variable()), 0u) << panel->gameObject().Path() << " twice";
        sold[panel->Variable()] = panel->PriceCount();
    }

    std::vector<std::pair<std::string, const SaveableVariable*>> wanted;
    for (const Machine* machine : test::ComponentsUnder<Machine>(room)) {
        std::vector<Machine::NamedLevel> levels;
        machine->CollectLevels(levels);
        for (const Machine::NamedLevel& level : levels) {
            if (std::string(level.name) != "colors")
                wanted.emplace_back(machine->gameObject().Path() + " " + level.name, level.level);
        }
    }
    const Player* player = room.GetComponentInChildren<Player>(true);
    ASSERT_NE(player, nullptr);
    wanted.emplace_back("player speed", player->SpeedLevel());
    wanted.emplace_back("player power", player->PowerLevel());
    EXPECT_GE(wanted.size(), roomName == "Room1" ? 13u : 15u);
    for (const auto& [what, variable] : wanted) {
        ASSERT_EQ(sold.count(variable), 1u) << what << " has no panel";
        EXPECT_GE(sold[variable], static_cast<std::size_t>(variable->MaxValue()))
            << what << " lacks a price for a step";
    }
}

TEST_P(UpgradeContentTest, EveryPopupZoneStandsClearOfCustomersAndPayingSpots) {
    LoadGame();
    const platform::GameObject& room = Obj(std::string("Level/Rooms/") + GetParam());
    const std::vector<OpenPopupZone*> zones = test::ComponentsUnder<OpenPopupZone>(room);
    ASSERT_FALSE(zones.empty());
    std::vector<std::pair<std::string, platform::Vec3>> spots;
    WalkTree(room, [&](platform::GameObject& o) {
        const std::string& n = o.name();
        if (n.rfind("Wait", 0) == 0 || n == "TakeClothesPoint" || n.rfind("Entry", 0) == 0 ||
            o.GetComponent<MachineActivator2>() != nullptr)
            spots.emplace_back(o.Path(), o.transform().position());
    });
    EXPECT_GE(spots.size(), 10u);
    for (const OpenPopupZone* zone : zones) {
        const platform::Vec3 zoneAt = zone->transform().position();
        for (const auto& [path, at] : spots) {
            const platform::Vec3 d = at - zoneAt;
            EXPECT_GE(std::sqrt(d.x * d.x + d.z * d.z), 3.0f)
                << zone->gameObject().Path() << " by " << path;
        }
    }
}

TEST_P(UpgradeContentTest, EveryRowOfTheRoomsPopupsLiesWholeOnThePortraitScreenApartFromTheOthers) {
    LoadGame();
    ASSERT_EQ(world.screenSize().x, 540.0f);  // the window the game opens by default
    ASSERT_EQ(world.screenSize().y, 960.0f);
    const platform::GameObject& room = Obj(std::string("Level/Rooms/") + GetParam());
    for (const OpenPopupZone* zone : test::ComponentsUnder<OpenPopupZone>(room)) {
        std::vector<std::pair<std::string, platform::ScreenRect>> rows;
        for (const VariableUpgradePanel* panel :
             test::ComponentsUnder<VariableUpgradePanel>(zone->TargetPopup()->gameObject())) {
            const platform::UiRect* rect = panel->gameObject().GetComponent<platform::UiRect>();
            ASSERT_NE(rect, nullptr) << panel->gameObject().Path();
            rows.emplace_back(panel->gameObject().Path(), rect->ScreenRect());
        }
        ASSERT_FALSE(rows.empty()) << zone->gameObject().Path();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [path, r] = rows[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 540 && r.y + r.height <= 960)
                << path << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
            for (std::size_t j = 0; j < i; ++j) {
                const platform::ScreenRect& o = rows[j].second;
                const bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width ||
                                   r.y >= o.y + o.height || o.y >= r.y + r.height;
                EXPECT_TRUE(apart) << path << " overlaps " << rows[j].first;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, UpgradeContentTest,
                         ::testing::Values("Room1", "Room2", "Room3"));

}  // namespace
}  // namespace gf
