// The staff boards of the shipped game, content/game.json: from room 2 on, the board's popup sells
// every step of its four saved values (shop and production assistants, their speed and power) at
// a price each, its zone shows only once the board is bought, and a player who stands in the zone
// and presses a row's button has hired an assistant.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assistants/ShopAssistant.h"
#include "assistants/StaffTabel.h"
#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"
#include "progression/OpenPopupZone.h"
#include "progression/VariableUpgradePanel.h"
#include "support/SceneWalk.h"
#include "ui/Popup.h"
#include "ui/UiFixture.h"

namespace gf::test {
namespace {

// The level is saved as the level number and the room name builds the scene paths and the board's
// save key, so the two must belong together.
struct StaffRoom {
    int level;
    const char* room;
};
// GoogleTest finds this by argument type and prints the room's name in failure messages in place
// of the struct's raw bytes.
void PrintTo(const StaffRoom& c, std::ostream* out) {
    *out << c.room;
}

class StaffPopupTest : public ShellTest, public ::testing::WithParamInterface<StaffRoom> {
  protected:
    std::string RoomPath() const { return std::string("Level/Rooms/") + GetParam().room + "/"; }
    // For Room2 this gives "Level/Rooms/Room2/Room2StaffBoard".
    std::string BoardPath() const { return RoomPath() + GetParam().room + "StaffBoard"; }
    StaffTabel& Board() { return Get<StaffTabel>(BoardPath()); }
    OpenPopupZone& Zone() {
        // The search has to reach inactive objects, because the zone is hidden until the board is
        // bought and the tests ask for it before that.
        OpenPopupZone* zone = Obj(BoardPath()).GetComponentInChildren<OpenPopupZone>(true);
        if (zone == nullptr)
            throw std::runtime_error(BoardPath() + " has no popup zone");
        return *zone;
    }

    // A later launch at the room's level, with the board bought or not.
    void LoadRoom(bool boardBought) {
        // The saves are all written before LoadGame(), which starts the game from them.
        MarkFirstGamePlayed();
        saved.SetInt(GameVariables::LevelNumberSaveKey, GetParam().level);
        if (boardBought) {
            // The key is the machine prefix, the board's object name and "IsCreated"; it must
            // follow the object's name in the scene.
            saved.SetInt(
                std::string(Machine::SaveKeyStart) + GetParam().room + "StaffBoardIsCreated", 1);
        }
        LoadGame();
        Frames();
    }

    // Walks the whole room, so an assistant counts wherever it hangs in the tree; destroyed ones
    // are skipped.
    std::vector<const ShopAssistant*> ShopAssistants() const {
        std::vector<const ShopAssistant*> found;
        WalkTree(Obj(RoomPath()), [&](platform::GameObject& o) {
            if (const auto* a = o.GetComponent<ShopAssistant>(); a != nullptr && !a->destroyed())
                found.push_back(a);
        });
        return found;
    }
};

TEST_P(StaffPopupTest, TheBoardsPopupSellsEveryStepOfItsCountsSpeedAndPower) {
    LoadRoom(false);
    StaffTabel& board = Board();
    const Popup* popup = Zone().TargetPopup();
    ASSERT_NE(popup, nullptr);

    std::vector<const VariableUpgradePanel*> panels;
    WalkTree(popup->gameObject(), [&](platform::GameObject& o) {
        if (const auto* panel = o.GetComponent<VariableUpgradePanel>())
            panels.push_back(panel);
    });
    std::set<const SaveableVariable*> sold;
    for (const VariableUpgradePanel* panel : panels) {
        ASSERT_NE(panel->Variable(), nullptr) << panel->gameObject().Path();
        // The insert reports false for a variable already in the set, so two rows selling the same
        // value fail here.
        EXPECT_TRUE(sold.insert(panel->Variable()).second) << panel->gameObject().Path();
        // Each step from 0 up to the maximum needs its own price: a maximum of 5 needs at least
        // five. Spare prices are allowed.
        EXPECT_GE(panel->PriceCount(), static_cast<std::size_t>(panel->Variable()->MaxValue()))
            << panel->gameObject().Path() << " lacks a price for a step";
    }
    const std::set<const SaveableVariable*> wanted = {board.ManagersCount(), board.LoadersCount(),
                                                      board.DronesSpeed(), board.DronesPower()};
    // Comparing whole sets catches both a board value that no row sells and a row that sells
    // something else.
    EXPECT_EQ(sold, wanted);
    // With a maximum of 0 the price check above would pass without a single price, so each value
    // must have a step to sell.
    for (const SaveableVariable* variable : wanted)
        EXPECT_GT(variable->MaxValue(), 0) << variable->gameObject().Path();
}

TEST_P(StaffPopupTest, TheBoardsZoneShowsOnlyOnceTheBoardIsBought) {
    LoadRoom(false);
    // Checked through the hierarchy, so it does not matter whether the zone itself or a parent is
    // switched off.
    EXPECT_FALSE(Zone().gameObject().activeInHierarchy());
    Get<Machine>(BoardPath()).CreateMachine();
    Frames();
    EXPECT_TRUE(Zone().gameObject().activeInHierarchy());
}

TEST_P(StaffPopupTest, StandingInTheZoneOpensThePopupAndItsFirstRowHiresAShopAssistant) {
    LoadRoom(true);
    // Enough coins that the price cannot block the purchase, and a known amount to compare with
    // after paying.
    GameVariables::Instance()->SetCoinsCount(100'000);
    // Waits past the delay after which a restored board hires its saved counts. None are saved, so
    // an assistant seen later must come from the purchase.
    Seconds(StaffTabel::HireDelay + 0.5f);
    ASSERT_TRUE(ShopAssistants().empty());

    OpenPopupZone& zone = Zone();
    ASSERT_TRUE(zone.gameObject().activeInHierarchy());
    // The player is warped, not walked, so the timing below starts on arrival.
    ASSERT_TRUE(Get<platform::NavAgent>(RoomPath() + "Player").Warp(zone.transform().position()));
    Seconds(0.5f);
    EXPECT_TRUE(zone.IsTracking());
    EXPECT_FALSE(zone.IsPopupOpen()) << "the zone waits a moment before it opens";
    Seconds(1.0f);
    ASSERT_TRUE(zone.IsPopupOpen());
    const Popup& popup = *zone.TargetPopup();
    // The names in the path are built from the popup's own: a popup P has its first row at
    // "PBody/PPanel/PRow0" beneath it.
    const std::string row = popup.gameObject().Path() + "/" + popup.gameObject().name() + "Body/" +
                            popup.gameObject().name() + "Panel/" + popup.gameObject().name() +
                            "Row0";
    const VariableUpgradePanel& panel = Get<VariableUpgradePanel>(row);
    ASSERT_EQ(panel.Variable(), Board().ManagersCount());
    Seconds(0.5f);  // the popup's opening
    ASSERT_TRUE(panel.IsAffordable());

    Click(row + "/Buy");
    EXPECT_EQ(Board().ManagersCount()->Value(), 1);
    EXPECT_LT(GameVariables::Instance()->CoinsCount(), 100'000);
    // No time is stepped between the click and this check beyond what Click() itself takes, as a
    // raised count hires without the delay used for a restored board.
    EXPECT_EQ(ShopAssistants().size(), 1u);
    // Leaves time for a second, delayed hire to show itself if the purchase had also started one.
    Seconds(5.0f);
    EXPECT_EQ(ShopAssistants().size(), 1u) << "one step hires one assistant";
}

INSTANTIATE_TEST_SUITE_P(RoomsTwoAndThree, StaffPopupTest,
                         ::testing::Values(StaffRoom{2, "Room2"}, StaffRoom{3, "Room3"}),
                         [](const ::testing::TestParamInfo<StaffRoom>& info) {
                             // Becomes the suffix of the test name, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return std::string(info.param.room);
                         });

}  // namespace
}  // namespace gf::test
