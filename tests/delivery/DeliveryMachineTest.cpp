// The delivery machine's order cycle, stepped by hand in a small room: the start countdown, the
// payments, the drone's schedule and its door, the choice of the ordered kind, the two levels and
// a restarted game.
#include <gtest/gtest.h>

#include <map>

#include "delivery/DeliveryFixture.h"

namespace gf::delivery_test {
namespace {

using platform::Vec3;

// Each test builds a fresh room with StartDelivery, steps it frame by frame and watches the
// machine's state, its piles and its door. Most go through the same stages: OpenFirstOrder passes
// the start countdown, AddResourceToOrder fills the order by hand, and StepUntil waits for IsWork
// to turn false when the order closes. Elapsed times are measured with Now() from a frame the test
// picks. The helper here makes a device machine for the room, with "created" going to its own
// field and "active" to its object, so that a test can vary one without the other.
json DeviceMachine(const std::string& name, const std::string& type, bool created = true,
                   bool active = true) {
    json machine =
        machines_test::PrintMachineObject(name, type, "RED", {{"_defaultCreated", created}});
    machine["active"] = active;
    return machine;
}

TEST_F(DeliveryTest,
       ABoughtMachineCountsDownThreeSecondsThenOpensAnOrderAndBuildsTheFloorOnTheWay) {
    StartDelivery();
    int rebuilds = 0;
    Get<platform::NavMeshSurface>("Rooms").rebuilt.Subscribe([&rebuilds] { ++rebuilds; });
    Frames(1);  // the start-up: the machine is bought, the room loader builds the floor
    const double start = Now();
    // The counter was subscribed before the first frame, so it has also seen the start-up build.
    // Clearing it here makes the next wait answer only to a later rebuild.
    rebuilds = 0;
    EXPECT_FALSE(Machine().IsWork());
    EXPECT_FALSE(Shown("Rooms/Room/Delivery/Opener"));
    EXPECT_FALSE(Shown("Rooms/Room/Delivery/Body/Board/Monitor"));
    EXPECT_FALSE(Get<platform::ParticleEffect>("Rooms/Room/Delivery/Body/Ring").isPlaying());
    EXPECT_EQ(Machine().OrderSize(), 5);

    ASSERT_TRUE(StepUntil([&] { return rebuilds > 0; }, 3.0f));
    // The rebuild comes one second before the order opens, so the two waits together check 2 s and
    // then 3 s from the same start.
    EXPECT_NEAR(Now() - start, 2.0, kFrame);
    OpenFirstOrder();
    EXPECT_NEAR(Now() - start, 3.0, kFrame);
    EXPECT_TRUE(Shown("Rooms/Room/Delivery/Body/Board/Monitor"));
    EXPECT_TRUE(Get<platform::ParticleEffect>("Rooms/Room/Delivery/Body/Ring").isPlaying());
    EXPECT_EQ(Machine().ClothesType(), ClothesType::WATCH) << "no device machine is created";
    EXPECT_NEAR(Machine().NextDeliveryTime(), 30.0f, 2 * kFrame);
}

TEST_F(DeliveryTest, AMachineNotBoughtOpensNoOrder) {
    // Five seconds is well past the three-second countdown, so an order would have opened by now
    // if one were coming.
    StartDelivery({.bought = false});
    Seconds(5.0f);
    EXPECT_FALSE(Machine().IsWork());
    EXPECT_TRUE(Piles().empty());
    EXPECT_TRUE(Shown("Rooms/Room/Delivery/Opener"));
}

TEST_F(DeliveryTest, TheParcelPaysForWhatWasDeliveredAndTwiceThatForAFullOrder) {
    struct Case {
        int delivered;
        int paid;  // 0: no pile at all
    };
    // A watch costs 100; an order of 5.
    for (const Case& c : {Case{5, 1000}, Case{3, 300}, Case{0, 0}}) {
        // Worked out: 5 of 5 pays 5 * 100 * 2 = 1000, 3 of 5 pays 3 * 100 = 300, and nothing
        // delivered leaves no pile.
        SCOPED_TRACE(c.delivered);
        // StartDelivery restarts the world on the kept store, so the store is emptied first, or
        // values saved by one case could reach the next.
        saved.DeleteAll();
        StartDelivery();
        OpenFirstOrder();
        for (int i = 0; i < c.delivered; ++i)
            Machine().AddResourceToOrder();
        // An order lasts 30 s at level 0, so 31 s covers the two unfilled cases. The full order
        // closes long before that.
        ASSERT_TRUE(StepUntil([&] { return !Machine().IsWork(); }, 31.0f));
        // The pile appears 3.5 s after the order closes, so this wait ends just after it.
        Seconds(3.6f);
        const auto piles = Piles();
        if (c.paid == 0) {
            EXPECT_TRUE(piles.empty());
            EXPECT_EQ(Machine().PaidCoins(), 0);
            continue;
        }
        ASSERT_EQ(piles.size(), 1u);
        EXPECT_EQ(piles[0]->MoneyCount(), c.paid);
        EXPECT_EQ(piles[0]->transform().position(), kMoneyPoint);
        EXPECT_EQ(Machine().PaidCoins(), c.paid);
        EXPECT_EQ(Machine().CompletedOrders(), c.delivered == 5 ? 1 : 0);
        EXPECT_EQ(Machine().TimedOutOrders(), c.delivered == 5 ? 0 : 1);
    }
}

TEST_F(DeliveryTest, AFullOrderSendsTheDroneOnTheNextFrameAndADeviceMoreIsNotCounted) {
    StartDelivery();
    OpenFirstOrder();
    for (int i = 0; i < 5; ++i)
        Machine().AddResourceToOrder();
    // The fifth device does not close the order inside the call. IsWork holds until the next
    // frame, which is why a sixth device can still be offered here, and the count must stay at 5.
    EXPECT_TRUE(Machine().IsWork());
    Machine().AddResourceToOrder();
    EXPECT_EQ(Machine().CurrentCount(), 5);
    Frames(1);
    EXPECT_FALSE(Machine().IsWork());
    EXPECT_TRUE(Get<platform::Animator>("Rooms/Room/Delivery/Drone").GetBool("IsMove"));
}

// The trip, timed from the frame the order closes: the pile at 3.5 s, the door open from 3.5 to
// 5.5 s and from 18.5 to 20.5 s, the next order at 21.5 s and the drone at rest at 23.5 s.
TEST_F(DeliveryTest, TheTripKeepsItsScheduleFromTheMomentTheOrderCloses) {
    StartDelivery();
    OpenFirstOrder();
    // One device of five makes the order run out its time yet still leaves something to pay for,
    // so a pile appears during the trip.
    Machine().AddResourceToOrder();
    Frames(1);
    ASSERT_TRUE(StepUntil([&] { return !Machine().IsWork(); }, 31.0f));
    const double closed = Now();

    std::vector<double> doorChanges;
    // A negative time means "not seen yet". The checks in the loop write each time once, so later
    // changes of the same state do not overwrite it.
    double pileAt = -1.0;
    double nextOrderAt = -1.0;
    double restAt = -1.0;
    double parcelLoadedAt = -1.0;
    bool door = TheDoor().IsOpen();
    Vec3 farthest = kRest;
    const platform::Animator& drone = Get<platform::Animator>("Rooms/Room/Delivery/Drone");
    for (int i = 0; i < 25 * 60; ++i) {
        Frames(1);
        const double t = Now() - closed;
        if (TheDoor().IsOpen() != door) {
            door = TheDoor().IsOpen();
            doorChanges.push_back(t);
            EXPECT_EQ(Shown("Rooms/Room/Door/Leaf"), !door);
        }
        if (pileAt < 0 && !Piles().empty())
            pileAt = t;
        if (parcelLoadedAt < 0 && Shown("Rooms/Room/Delivery/Drone/MovingBox"))
            parcelLoadedAt = t;
        if (nextOrderAt < 0 && Machine().IsWork())
            nextOrderAt = t;
        // This relies on IsMove being set already on the frame the order closes. If it came later,
        // the first pass would record a rest before the drone had left.
        if (restAt < 0 && !drone.GetBool("IsMove"))
            restAt = t;
        const Vec3 p = drone.transform().position();
        // Only a strictly smaller x replaces the point, and kFar has the lowest x of the
        // waypoints. The later comparison with kFar therefore holds only if the drone really
        // reaches that waypoint.
        if (p.x < farthest.x)
            farthest = p;
    }
    // States are sampled once a frame, so half a frame of tolerance pins each event to its exact
    // frame.
    const double frame = kFrame * 0.5;
    EXPECT_NEAR(parcelLoadedAt, 2.5, frame);
    EXPECT_NEAR(pileAt, 3.5, frame);
    // Two openings and two closings, one pair for each way. The assertion also guards the indexing
    // below.
    ASSERT_EQ(doorChanges.size(), 4u);
    EXPECT_NEAR(doorChanges[0], 3.5, frame);
    EXPECT_NEAR(doorChanges[1], 5.5, frame);
    EXPECT_NEAR(doorChanges[2], 18.5, frame);
    EXPECT_NEAR(doorChanges[3], 20.5, frame);
    EXPECT_NEAR(nextOrderAt, 21.5, frame);
    EXPECT_NEAR(restAt, 23.5, frame);
    EXPECT_EQ(farthest, kFar);
    EXPECT_EQ(drone.transform().position(), kRest);
    EXPECT_FALSE(Shown("Rooms/Room/Delivery/Drone/MovingBox"));
    EXPECT_TRUE(Shown("Rooms/Room/Delivery/Body/MainBox"));
    EXPECT_EQ(Machine().CurrentCount(), 0);
}

TEST_F(DeliveryTest, KindsAreOrderedAsOftenAsCreatedActiveMachinesMakeThem) {
    DeliveryScene scene;
    // Two gamepad machines and one camera machine count, giving shares of 2/3 and 1/3. The
    // headphones machine is not created and the smartphone machine is inactive, so neither kind
    // may be drawn.
    scene.machines = {DeviceMachine("Pad1", "GAMEPAD"), DeviceMachine("Cam", "CAMERA"),
                      DeviceMachine("Pad2", "GAMEPAD"),
                      DeviceMachine("Phones", "HEADPHONES", /*created=*/false),
                      DeviceMachine("Phone", "SMARTPHONES", true, /*active=*/false)};
    StartDelivery(scene);
    Frames(1);
    std::map<ClothesType, int> drawn;
    constexpr int kDraws = 3000;
    // A fixed seed makes the draws repeat from run to run. With 3000 draws the standard deviation
    // of a share is about 0.009, so the 0.03 tolerance is over three times that.
    world.random().Seed(7);
    for (int i = 0; i < kDraws; ++i)
        ++drawn[DeliveryMachineTestAccess::RandomizeType(Machine())];
    // The size is checked before the lookups below, because operator[] on a map would add a
    // missing kind.
    EXPECT_EQ(drawn.size(), 2u) << "only gamepads and cameras are made";
    EXPECT_NEAR(drawn[ClothesType::GAMEPAD] / double(kDraws), 2.0 / 3.0, 0.03);
    EXPECT_NEAR(drawn[ClothesType::CAMERA] / double(kDraws), 1.0 / 3.0, 0.03);
}

TEST_F(DeliveryTest, WithoutACreatedDeviceMachineWatchesAreOrdered) {
    DeliveryScene scene;
    scene.machines = {DeviceMachine("Cam", "CAMERA", /*created=*/false)};
    StartDelivery(scene);
    Frames(1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(DeliveryMachineTestAccess::RandomizeType(Machine()), ClothesType::WATCH);
}

TEST_F(DeliveryTest, ALargerSizeAppliesToTheOpenOrderAndALongerTimeFromTheNextOrderOn) {
    StartDelivery();
    OpenFirstOrder();
    Machine().AddResourceToOrder();
    Seconds(1.0f);
    EXPECT_EQ(Counts().text(), "1/5");

    // Level 1 picks the second size, 7. The device already delivered stays counted, so the text
    // goes from "1/5" to "1/7".
    SizeLevel().SetValue(1);
    EXPECT_EQ(Machine().OrderSize(), 7);
    EXPECT_EQ(Counts().text(), "1/7");
    // Level 1 also means 90 s, but the open order must only lose one frame from this reading. A
    // countdown started anew would jump close to 90.
    const float left = Machine().NextDeliveryTime();
    TimeLevel().SetValue(1);
    Frames(1);
    EXPECT_NEAR(Machine().NextDeliveryTime(), left - kFrame, 1e-4f) << "the countdown runs on";

    ASSERT_TRUE(StepUntil([&] { return !Machine().IsWork(); }, 30.0f));
    // The next order opens 21.5 s after the last one closed, so 22 s leaves half a second to
    // spare.
    ASSERT_TRUE(StepUntil([&] { return Machine().IsWork(); }, 22.0f));
    EXPECT_NEAR(Machine().NextDeliveryTime(), 90.0f, 2 * kFrame);
    EXPECT_EQ(Machine().OrderSize(), 7);
}

TEST_F(DeliveryTest, ARestartedGameLosesTheOrderAndOpensANewOneThreeSecondsIn) {
    StartDelivery();
    OpenFirstOrder();
    Machine().AddResourceToOrder();
    Machine().AddResourceToOrder();
    // Five seconds bring the countdown down to about 25 s, so an order carried over the restart
    // would fail the 30 s check at the end.
    Seconds(5.0f);

    // The store is not cleared, unlike in the payment test, so the restart sees whatever the first
    // game saved.
    StartDelivery();
    Frames(1);
    const double start = Now();
    EXPECT_FALSE(Machine().IsWork());
    EXPECT_EQ(Machine().CurrentCount(), 0);
    OpenFirstOrder();
    EXPECT_NEAR(Now() - start, 3.0, kFrame);
    EXPECT_NEAR(Machine().NextDeliveryTime(), 30.0f, 2 * kFrame);
}

}  // namespace
}  // namespace gf::delivery_test
