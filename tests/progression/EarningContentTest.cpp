// The rooms of the shipped game can always earn: a room either sells from its start (its first line
// and a cash desk built) or gives the coins that buy the one chain of machines leading to its first
// sale, and until that sale is possible nothing else in the room takes coins (no upgrade zone, no
// upgrade station, no second paying spot), so no order of purchases strands the player with no
// coins and nothing to sell. From the first purchase to the last, some goal of the room (a paying
// spot, the bank's zone) is shown with a screen-edge arrow at it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "guidance/BorderArrow.h"
#include "guidance/GoalArrow.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/GameObject.h"
#include "production/HangerMachine.h"
#include "production/PrintMachine.h"
#include "progression/MachineActivator2.h"
#include "progression/MachineActivator2Viewer.h"
#include "progression/MachineUpgrader.h"
#include "progression/OpenPopupZone.h"
#include "shop/CashMachine.h"
#include "shop/StartMoney.h"
#include "support/SceneWalk.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

// The components of type T under `root` whose objects are shown.
template <class T>
std::vector<T*> ShownUnder(const platform::GameObject& root) {
    return test::ComponentsUnder<T>(root, test::Shown::Only);
}

template <class T>
bool AnyCreated(const platform::GameObject& room) {
    for (T* machine : ShownUnder<T>(room)) {
        if (machine->IsCreated())
            return true;
    }
    return false;
}

struct RoomStart {
    int level;
    const char* room;
};

class EarningContentTest : public test::ShellTest, public ::testing::WithParamInterface<RoomStart> {
  protected:
    // The room's level launched; on the first launch, started and its start money picked up
    // where the room lays it out. Returns the coins given.
    int StartRoom(const RoomStart& c) {
        if (c.level > 1)
            MarkFirstGamePlayed();
        saved.SetInt(GameVariables::LevelNumberSaveKey, c.level);
        LoadGame();
        ExactFrames();
        if (c.level == 1) {
            Click("UI/StartPopup/StartPopupBody/StartButton");
            ExactSeconds(1.0f);
        }
        const platform::GameObject& room = Room(c);
        const int coinsBefore = GameVariables::Instance()->CoinsCount();
        int startMoney = 0;
        for (const StartMoney* money : ShownUnder<StartMoney>(room)) {
            startMoney += money->StartMoneyCount();
            Get<platform::NavAgent>(room.Path() + "/Player").Warp(money->transform().position());
            ExactSeconds(3.0f);
        }
        EXPECT_EQ(GameVariables::Instance()->CoinsCount(), coinsBefore + startMoney);
        return startMoney;
    }
    const platform::GameObject& Room(const RoomStart& c) const {
        return Obj(std::string("Level/Rooms/") + c.room);
    }
    // Screen-edge arrows shown at the room's goals: its paying spots and its other goals.
    int GoalArrows(const platform::GameObject& room) const {
        int arrows = 0;
        for (const MachineActivator2Viewer* viewer : ShownUnder<MachineActivator2Viewer>(room))
            arrows +=
                viewer->Arrow() != nullptr && viewer->Arrow()->gameObject().activeInHierarchy();
        for (const GoalArrow* goal : ShownUnder<GoalArrow>(room))
            arrows += goal->Arrow() != nullptr && goal->Arrow()->gameObject().activeInHierarchy();
        return arrows;
    }
};

TEST_P(EarningContentTest, NoOrderOfPurchasesBeforeTheFirstSaleLeavesThePlayerStranded) {
    const RoomStart& c = GetParam();
    const int coins = StartRoom(c);
    const platform::GameObject& room = Room(c);
    ASSERT_TRUE(room.activeInHierarchy());
    int spent = 0;
    std::vector<std::string> bought;
    // A sale needs a built desk, a built shelf and a built device machine.
    const auto canSell = [&] {
        return AnyCreated<CashMachine>(room) && AnyCreated<HangerMachine>(room) &&
               AnyCreated<PrintMachine>(room);
    };
    for (int step = 0; step < 20 && !canSell(); ++step) {
        SCOPED_TRACE("after buying " + std::to_string(bought.size()) + " machines");
        EXPECT_TRUE(ShownUnder<OpenPopupZone>(room).empty()) << "an upgrade zone takes the coins";
        for (const MachineUpgrader* station : ShownUnder<MachineUpgrader>(room))
            EXPECT_FALSE(station->IsOn()) << station->gameObject().Path() << " takes the coins";
        const std::vector<MachineActivator2*> spots = ShownUnder<MachineActivator2>(room);
        ASSERT_EQ(spots.size(), 1u) << "one next goal on the way to the first sale, no other";
        MachineActivator2& spot = *spots.front();
        spent += spot.Cost();
        bought.push_back(spot.TargetMachine()->gameObject().name());
        spot.TargetMachine()->CreateMachine();
        ExactFrames();
    }
    EXPECT_TRUE(canSell());
    EXPECT_LE(spent, coins) << "the room's coins do not buy its way to a first sale";

    // Once it sells, the room sells upgrades as well.
    EXPECT_FALSE(ShownUnder<OpenPopupZone>(room).empty());
}

TEST_P(EarningContentTest, FromItsFirstPurchaseToItsLastTheRoomPointsAnArrowAtANextGoal) {
    const RoomStart& c = GetParam();
    StartRoom(c);
    const platform::GameObject& room = Room(c);
    ExactFrames();
    std::vector<std::string> bought;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("after buying " + std::to_string(bought.size()) + " machines");
        EXPECT_GE(GoalArrows(room), 1) << "no goal shown with an arrow";
        const std::vector<MachineActivator2*> spots = ShownUnder<MachineActivator2>(room);
        if (spots.empty())
            break;
        bought.push_back(spots.front()->TargetMachine()->gameObject().name());
        spots.front()->TargetMachine()->CreateMachine();
        ExactFrames();
    }
    EXPECT_TRUE(ShownUnder<MachineActivator2>(room).empty()) << "a machine was never bought";
    EXPECT_GE(bought.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, EarningContentTest,
                         ::testing::Values(RoomStart{1, "Room1"}, RoomStart{2, "Room2"},
                                           RoomStart{3, "Room3"}),
                         [](const ::testing::TestParamInfo<RoomStart>& info) {
                             return std::string(info.param.room);
                         });

}  // namespace
}  // namespace gf
