// Customers: called by the spawner for every device put on a shelf, walking in, taking a device
// and queueing at a desk with room, going out and retrying while every desk is full, walking to
// the places a desk gives them, and leaving with what they paid for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/AgentMover.h"
#include "shop/ShopFixture.h"

namespace gf::test {
namespace {

using K = ClothesType;

// Where a customer bound for the shelf is sent. The tests tell a customer going in from one going
// out by comparing its destination with this point or with its entrance.
const Vec3 kTakePoint(10, 0, 3);

class CustomerTest : public ShopSceneTest {
  protected:
    static const platform::NavAgent& Agent(const ShopClient& client) {
        return *client.gameObject().GetComponent<platform::NavAgent>();
    }
    // Looks at the agent's goal, so it turns true when the customer sets off, not when it gets
    // there.
    static bool Heading(const ShopClient& client, const Vec3& to) {
        return glm::distance(Agent(client).destination(), to) < 0.3f;
    }
    // Compares positions across the floor only; the 0.4 allows for an agent stopping a little
    // short of its goal.
    static bool Near2(const ShopClient& client, const Vec3& at) {
        Vec3 d = client.transform().position() - at;
        d.y = 0.0f;
        return glm::length(d) < 0.4f;
    }
    int ShelfCount() const { return Shelf().ClothesCount(); }
};

TEST_F(CustomerTest, ThreeDevicesOnAShelfCallThreeCustomersAfterTheirOwnDelaysAndEachTakesOne) {
    LoadShopScene({.minDelay = 1.0f, .maxDelay = 3.0f});
    // The clock is read before the first device is put, and all three are put without a frame
    // between them, so one start time serves for all.
    const double putAt = world.time().time();
    for (int i = 0; i < 3; ++i)
        PutDevice();
    std::vector<double> spawnedAt;
    while (world.time().time() - putAt < 3.5) {
        world.Step(kFrame);
        // Two customers may appear in the same frame, so the inner loop records a time for each of
        // them.
        while (static_cast<int>(spawnedAt.size()) < Spawner().ClientsCount())
            spawnedAt.push_back(world.time().time() - putAt);
    }
    ASSERT_EQ(spawnedAt.size(), 3u);
    for (double t : spawnedAt) {
        EXPECT_GE(t, 1.0 - 1e-4);
        EXPECT_LE(t, 3.0 + kFrame + 1e-4);
    }
    // Times are recorded in rising order, so equal first and last values would mean that all three
    // came in the same frame.
    EXPECT_NE(spawnedAt.front(), spawnedAt.back()) << "each device draws its own delay";
    for (int i = 0; i < 3; ++i) {
        const ShopClient& client = *Spawner().Client(i);
        EXPECT_EQ(client.gameObject().parent(), world.Find("Spawner"));
        EXPECT_GE(client.BaseSpeed(), 3.0f);
        EXPECT_LE(client.BaseSpeed(), 4.0f);
        EXPECT_TRUE(Close(client.SpawnPos(), kSpawn0, 0.3f));
    }

    // The desk has room for three and nobody serves, so the queue fills up and stays.
    ASSERT_TRUE(RunUntil([&] { return Cash().ClientsCount() == 3; }, 30.0f));
    EXPECT_EQ(ShelfCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Spawner().Client(i)->itemsStack->Count(), 1) << "customer " << i;
}

TEST_F(CustomerTest, WithEveryDeskFullACustomerGoesOutEmptyHandedWaitsTenSecondsAndTriesAgain) {
    LoadShopScene({.desks = {CashDesk{.places = 1}}, .minDelay = 1.0f, .maxDelay = 1.0f});
    // This customer is made by hand and takes the desk's single place. The spawner does not count
    // it, so a count of 1 below means the customer called by the device.
    Cash().AddClient(MakeCustomer(Entrance(5)));
    PutDevice();
    ASSERT_TRUE(RunUntil([&] { return Spawner().ClientsCount() == 1; }, 2.0f));
    const ShopClient& client = *Spawner().Client(0);
    ASSERT_TRUE(Heading(client, kTakePoint));
    // Going in, the avoidance priority lies between 43 and 50; going out it is exactly 42.
    EXPECT_GE(Agent(client).avoidancePriority(), 40 + 3);
    EXPECT_LE(Agent(client).avoidancePriority(), 50);

    ASSERT_TRUE(RunUntil([&] { return Heading(client, kSpawn0); }, 30.0f)) << "it goes out";
    EXPECT_EQ(Agent(client).avoidancePriority(), 40 + 2);
    EXPECT_EQ(client.itemsStack->Count(), 0);
    // A customer that finds no room must leave the device where it is, or the shelf would lose
    // stock without a sale.
    EXPECT_EQ(ShelfCount(), 1) << "the device waits on the shelf";

    ASSERT_TRUE(RunUntil([&] { return Near2(client, kSpawn0); }, 30.0f));
    const double outAt = world.time().time();
    ASSERT_TRUE(RunUntil([&] { return Heading(client, kTakePoint); }, 20.0f)) << "it comes back";
    const double waited = world.time().time() - outAt;
    EXPECT_GE(waited, 10.0);
    // The ten seconds start when the customer notices that it has arrived, which can be up to 3 s
    // after it got there. That gives 10 to 13 s, plus two frames of slack.
    EXPECT_LE(waited, 10.0 + 3.0 + 2 * kFrame) << "arrival is checked every 3 s";

    // The player serves the customer ahead, so the desk has room on the next visit.
    WarpPlayer(WorkerAt(0));
    // Two payments are awaited: the first from the customer made by hand, the second from the one
    // that came back.
    ASSERT_TRUE(RunUntil([&] { return Cash().MoneyCount() == 2; }, 40.0f));
    EXPECT_EQ(ShelfCount(), 0);
}

TEST_F(CustomerTest, ACustomerWaitsOnlyOnceItHasArrivedAndTurnedAndANewMoveEndsTheWait) {
    LoadShopScene();
    ShopClient& client = MakeCustomer(Vec3(0, 0, 5));
    const Vec3 target(0, 0, 8);
    // The customer walks along +Z and the look point lies along -X from the target, so it must
    // make a quarter turn after arriving. Without that turn the test could not tell arriving from
    // being ready.
    const Vec3 look(-5, 0, 8);  // to its left as it arrives
    client.MoveToPos(target, look);
    EXPECT_FALSE(client.IsWait());
    // The condition runs on every frame of the walk, so a wait reported too early, even for a
    // single frame, is caught.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!Near2(client, target)) {
                EXPECT_FALSE(client.IsWait()) << "waiting while still walking";
            }
            return client.IsWait();
        },
        5.0f));
    const platform::Quat facing = client.transform().rotation();
    EXPECT_TRUE(Close(facing * Vec3(0, 0, 1), Vec3(-1, 0, 0), 0.02f)) << "it faces the look point";
    Frames(30);
    EXPECT_TRUE(Close(client.transform().rotation() * Vec3(0, 0, 1), Vec3(-1, 0, 0), 0.02f))
        << "it stays facing the look point";
    EXPECT_TRUE(client.IsWait());

    // No frame passes between the order and the check, so the wait must end in the call itself.
    client.MoveToPos(Vec3(0, 0, 5), target);
    EXPECT_FALSE(client.IsWait());
}

TEST_F(CustomerTest, TheClothesCostIsThePriceOfTheCarriedDeviceWhichStaysWithTheCustomer) {
    LoadShopScene();
    struct Row {
        bool holds;
        K kind;
        int cost;
        // Rows that leave this out describe a device of one colour. A second colour doubles the
        // price: a smartphone goes from 2000 to 4000.
        ColorType second = ColorType::NONE;
    };
    const Row rows[] = {{true, K::WATCH, 100},
                        {true, K::GAMEPAD, 500},
                        {true, K::HEADPHONES, 1000},
                        {true, K::SMARTPHONES, 2000},
                        {true, K::CAMERA, 4000},
                        {false, K::WATCH, 0},
                        {true, K::SMARTPHONES, 4000, ColorType::GREEN},
                        {true, K::CAMERA, 8000, ColorType::ORANGE}};
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)) +
                     (row.holds ? "" : ", empty-handed") +
                     (row.second == ColorType::NONE ? "" : ", two colours"));
        ShopClient& client = MakeCustomer(Vec3(0, 0, 5), row.holds, row.kind, row.second);
        // Keeps the device's address from before the price is asked, to show that asking neither
        // removes nor swaps it. Without a device there is nothing to read, since begin() of an
        // empty stack must not be dereferenced.
        const CollectableItem* held = row.holds ? *client.itemsStack->Items().begin() : nullptr;
        EXPECT_EQ(client.GetClothesCost(), row.cost);
        EXPECT_EQ(client.itemsStack->Count(), row.holds ? 1 : 0);
        if (row.holds) {
            EXPECT_EQ(*client.itemsStack->Items().begin(), held);
        }
    }
}

TEST_F(CustomerTest, APaidCustomerWalksOutAndOnlyOnArrivalGoesWithItsDevice) {
    LoadShopScene({.minDelay = 1.0f, .maxDelay = 1.0f});
    // The player is at the desk before the device is put out, so the sale follows as soon as the
    // customer has queued and stood still.
    WarpPlayer(WorkerAt(0));
    Clothes& device = PutDevice();
    bool deviceDestroyed = false;
    // The event sets a flag because the device itself may no longer be touched after it is
    // destroyed.
    device.DestroyEvent.Subscribe([&](Clothes&) { deviceDestroyed = true; });
    ASSERT_TRUE(RunUntil([&] { return Cash().MoneyCount() == 1; }, 30.0f));
    ASSERT_EQ(Spawner().ClientsCount(), 1);
    const ShopClient& client = *Spawner().Client(0);
    EXPECT_TRUE(Heading(client, kSpawn0));
    EXPECT_EQ(Agent(client).avoidancePriority(), 40 + 2);
    EXPECT_EQ((*Cash().moneyStack->Items().begin())->gameObject().GetComponent<Money>()->Cost(),
              Clothes::GetCostByType(Shelf().ClothesType()));

    ASSERT_TRUE(RunUntil([&] { return Near2(client, kSpawn0); }, 30.0f));
    // Arrival is noticed at a check made every 3 s, so the customer and its device outlast the
    // moment it reaches the entrance. The 3.5 s below cover one full interval.
    EXPECT_EQ(Spawner().ClientsCount(), 1) << "still there right on arrival";
    EXPECT_EQ(client.itemsStack->Count(), 1);
    EXPECT_FALSE(deviceDestroyed);
    ASSERT_TRUE(RunUntil([&] { return Spawner().ClientsCount() == 0; }, 3.5f));
    EXPECT_TRUE(deviceDestroyed);
    // The spawner's count drops first; one more frame is allowed for the object to leave the
    // scene.
    Frames(1);
    EXPECT_EQ(world.Find("Spawner")->childCount(), 0u);
}

TEST_F(CustomerTest, CustomersAppearOnlyAtActiveSpawnPoints) {
    struct Row {
        bool first, second;
        int customers;
        Vec3 at;
    };
    const Row rows[] = {
        {true, false, 1, kSpawn0}, {false, true, 1, Vec3(5, 0, 15)}, {false, false, 0, Vec3(0.0f)}};
    // All rows share one scene, and customers from earlier rows remain, so each row counts from
    // its own starting number.
    LoadShopScene({.minDelay = 1.0f, .maxDelay = 1.0f});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("spawn points ") + (row.first ? "on" : "off") + "/" +
                     (row.second ? "on" : "off"));
        world.Find("Spawn0")->SetActive(row.first);
        world.Find("Spawn1")->SetActive(row.second);
        const int before = Spawner().ClientsCount();
        PutDevice();
        // Just past the fixed delay of 1 s, so a customer that is due has appeared.
        Seconds(1.2f);
        EXPECT_EQ(Spawner().ClientsCount() - before, row.customers);
        // The newest customer has the index that was the count before. With both points off nobody
        // came, and that index would be out of range.
        if (row.customers > 0) {
            EXPECT_TRUE(Close(Spawner().Client(before)->SpawnPos(), row.at, 0.3f));
        }
    }
}

TEST_F(CustomerTest, AShelvedDeviceWaitsOnlyWhileACustomerIsAtTheShelfForItAndADeskHasRoom) {
    // One queue place: the first customer fills the desk, the second finds it full.
    LoadShopScene({.desks = {CashDesk{.places = 1}}, .minDelay = 2.0f, .maxDelay = 2.0f});
    const auto now = [this] { return world.time().time(); };
    // Needs the spawner's first customer to exist, so the caller checks the count before it calls
    // this.
    const auto atShelf = [this] {
        platform::Vec3 d = Spawner().Client(0)->transform().position() - Shelf().TakeClothesPoint();
        d.y = 0.0f;
        return glm::length(d) <= ShopClientSpawner::AtShelfDistance;
    };
    PutDevice();
    double cameAt = -1.0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Keeps the first moment at the shelf; the count is tested first because the distance
            // check reads customer 0.
            if (cameAt < 0.0 && Spawner().ClientsCount() == 1 && atShelf())
                cameAt = now();
            return ShelfCount() == 0;
        },
        30.0f));
    ASSERT_GE(cameAt, 0.0);
    const double firstWait = now() - cameAt;
    EXPECT_GT(firstWait, 1.0);
    // The device lay on the shelf for at least the 2 s delay before its customer even existed, so
    // a wait counted from the putting would be clearly longer than this.
    EXPECT_NEAR(Spawner().LongestShelfWait(), firstWait, 2 * kFrame)
        << "from when the customer came up to the shelf, not from when the device was put";
    Seconds(3.0f);
    // The longest wait is a maximum that stays after the device is gone, and three idle seconds
    // must not add to it.
    EXPECT_NEAR(Spawner().LongestShelfWait(), firstWait, 2 * kFrame)
        << "a taken device waits no more";

    // The desk is full now: the second customer comes, goes out without its device and comes
    // back, and the device meanwhile waits for the cashier, not for the customer.
    PutDevice();
    ASSERT_TRUE(RunUntil([&] { return Spawner().ClientsCount() == 2; }, 3.0f));
    // Twenty seconds are far longer than the first wait, so counting the time spent with a full
    // desk would raise the maximum and fail the last check.
    Seconds(20.0f);
    EXPECT_EQ(ShelfCount(), 1);
    EXPECT_NEAR(Spawner().LongestShelfWait(), firstWait, 2 * kFrame);
}

}  // namespace
}  // namespace gf::test
