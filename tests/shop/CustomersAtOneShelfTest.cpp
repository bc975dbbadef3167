// Customers sent together to one shelf of room 1, the way the game plays it (content/game.json,
// the frame loop, physics and the crowd): however many come at once and from whichever entrance,
// every one of them gets its device within seconds, and none is left waiting at the shelf.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "items/ItemsStack.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "production/ClothesFactory.h"
#include "production/HangerMachine.h"
#include "production/Machine.h"
#include "shop/CashesQueue.h"
#include "shop/ShopClient.h"
#include "shop/ShopClientSpawner.h"
#include "ui/UiFixture.h"

namespace gf::test {
namespace {

using platform::Vec3;

const std::string kRoom = "Level/Rooms/Room1/";

// The entrance each customer comes in by, all at the same moment.
struct Rush {
    std::vector<const char*> entrances;
};
void PrintTo(const Rush& rush, std::ostream* out) {
    for (const char* entrance : rush.entrances)
        *out << entrance << " ";
}

class CustomersAtOneShelfTest : public ShellTest, public ::testing::WithParamInterface<Rush> {
  protected:
    // A later launch of level 1 with the watch line, its shelf and the cash desk built.
    void LoadRoomOne() {
        MarkFirstGamePlayed();
        for (const char* machine : {"Room1RedComponentMachine", "Room1WatchMachine",
                                    "Room1WatchShelf", "Room1CashDesk"}) {
            saved.SetInt(std::string(Machine::SaveKeyStart) + machine + "IsCreated", 1);
        }
        LoadGame();
        world.Step(kFrame);
        ASSERT_TRUE(Get<Machine>(kRoom + "Room1WatchShelf").IsCreated());
        ASSERT_TRUE(Get<Machine>(kRoom + "Room1CashDesk").IsCreated());
    }
};

TEST_P(CustomersAtOneShelfTest, EveryCustomerSentToTheShelfTogetherGetsItsDeviceWithinSeconds) {
    const Rush& rush = GetParam();
    LoadRoomOne();
    // The player stands far from the shelf and the desk; nobody serves, so the queue only grows.
    Get<platform::NavAgent>(kRoom + "Player").Warp(Vec3(9, 0, 12));
    // The customers here are sent by hand, all at once; the spawner would add its own.
    Get<ShopClientSpawner>(kRoom + "Room1Customers").SetEnabled(false);
    HangerMachine& shelf = Get<HangerMachine>(kRoom + "Room1WatchShelf");
    const int count = static_cast<int>(rush.entrances.size());
    for (int i = 0; i < count; ++i) {
        Clothes* device = ClothesFactory::Instance()->Create(
            shelf.ClothesType(), shelf.Colors(), Vec3(0, 1, 0), platform::IdentityQuat());
        shelf.AddClothes(*device);
    }
    ASSERT_EQ(shelf.ClothesCount(), count);

    const char* looks[] = {"Customer1", "Customer2", "Customer3"};
    std::vector<ShopClient*> customers;
    for (int i = 0; i < count; ++i) {
        const platform::Transform& entrance =
            Obj(kRoom + "Room1Customers/" + rush.entrances[i]).transform();
        platform::GameObject* object =
            world.Instantiate(*world.FindTemplate(looks[i % 3]), entrance.position(),
                              entrance.rotation(), &Obj(kRoom + "Room1Customers"));
        customers.push_back(object->GetComponent<ShopClient>());
        customers.back()->Initialize(shelf, Get<CashesQueue>(kRoom + "Room1CashesQueue"));
    }

    // Each customer's wait: from when it first comes within kNear of the take point (the last
    // steps of its walk) to when it holds its device. Alone, a customer stops, is seen to have
    // arrived at its next check (once a second) and looks at the shelf for 1.5 s: about 3 s.
    constexpr float kNear = 2.0f;
    constexpr double kMostWait = 6.0;
    constexpr float kPlayedSeconds = 30.0f;
    const Vec3 takePoint = shelf.TakeClothesPoint();
    std::vector<double> nearAt(customers.size(), -1.0);
    std::vector<double> servedAt(customers.size(), -1.0);
    const double sentAt = world.time().time();
    while (world.time().time() - sentAt < kPlayedSeconds) {
        world.Step(kFrame);
        const double now = world.time().time() - sentAt;
        for (std::size_t i = 0; i < customers.size(); ++i) {
            Vec3 offset = customers[i]->transform().position() - takePoint;
            offset.y = 0.0f;
            if (nearAt[i] < 0.0 && glm::length(offset) < kNear)
                nearAt[i] = now;
            if (servedAt[i] < 0.0 && customers[i]->itemsStack->Count() == 1)
                servedAt[i] = now;
        }
    }

    for (std::size_t i = 0; i < customers.size(); ++i) {
        SCOPED_TRACE("customer " + std::to_string(i) + " from " + rush.entrances[i]);
        ASSERT_GE(nearAt[i], 0.0) << "it never came near the shelf";
        ASSERT_GE(servedAt[i], 0.0) << "it never got its device";
        EXPECT_LE(servedAt[i] - nearAt[i], kMostWait)
            << "near the shelf at " << nearAt[i] << " s, served at " << servedAt[i] << " s";
    }
    EXPECT_EQ(shelf.ClothesCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rushes, CustomersAtOneShelfTest,
                         ::testing::Values(Rush{{"Entry0", "Entry0"}}, Rush{{"Entry1", "Entry1"}},
                                           Rush{{"Entry0", "Entry1"}},
                                           Rush{{"Entry0", "Entry0", "Entry0"}},
                                           Rush{{"Entry1", "Entry1", "Entry1"}},
                                           Rush{{"Entry0", "Entry1", "Entry0"}},
                                           Rush{{"Entry1", "Entry0", "Entry1"}}),
                         [](const ::testing::TestParamInfo<Rush>& info) {
                             std::string name;
                             for (const char* entrance : info.param.entrances)
                                 name += std::string(name.empty() ? "" : "And") + entrance;
                             return name;
                         });

}  // namespace
}  // namespace gf::test
