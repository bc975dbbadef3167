// Around the delivery machine: the order zone, the order monitor, the timer and the doors, stepped
// by hand in the delivery fixture's room.
#include <gtest/gtest.h>

#include "delivery/DeliveryFixture.h"

namespace gf::delivery_test {
namespace {

// These tests work the machine from outside, through the zone the player stands in, the texts on
// the board and the trigger in front of the door. A device leaves the player's stack, flies for a
// moment and only then raises the machine's count, which the monitor writes out. The timer text
// shows whichever countdown is running, in one colour for waiting and another for an open order.
// The door tests at the end use walkers in place of the drone.
TEST_F(DeliveryTest, TheZoneTakesOnlyTheOrderedKindOneDeviceEachPause) {
    StartDelivery();
    // The kinds alternate, so from either end of the stack the zone has to pass over a camera to
    // reach the next watch.
    for (ClothesType type : {ClothesType::WATCH, ClothesType::CAMERA, ClothesType::WATCH,
                             ClothesType::CAMERA, ClothesType::WATCH})
        Carry(type);
    OpenFirstOrder();
    WalkTo(kZone);
    // The flight takes 0.25 s, so after 0.1 s the watch has left the stack but has not landed.
    Seconds(0.1f);
    EXPECT_EQ(CarriedOf(ClothesType::WATCH), 2) << "the first watch is taken at once";
    EXPECT_EQ(Machine().CurrentCount(), 0) << "it counts once it has arrived";
    // At about 0.4 s the first watch has landed and the second, taken after the 0.3 s pause, is
    // still in the air. That gives one carried and one counted.
    Seconds(0.3f);
    EXPECT_EQ(CarriedOf(ClothesType::WATCH), 1);
    EXPECT_EQ(Machine().CurrentCount(), 1);
    Seconds(2.0f);
    EXPECT_EQ(CarriedOf(ClothesType::WATCH), 0);
    EXPECT_EQ(CarriedOf(ClothesType::CAMERA), 2);
    EXPECT_EQ(Machine().CurrentCount(), 3);
    EXPECT_EQ(Counts().text(), "3/5");
}

TEST_F(DeliveryTest, TheZoneTakesNothingBeforeAnOrderOpensNorOnceTheOrderIsFull) {
    DeliveryScene scene;
    // With a single size of 2, four watches are twice what the order needs, so taking too many
    // would show.
    scene.sizes = {2};
    StartDelivery(scene);
    for (int i = 0; i < 4; ++i)
        Carry(ClothesType::WATCH);
    WalkTo(kZone);
    Seconds(2.5f);
    EXPECT_EQ(CarriedOf(ClothesType::WATCH), 4) << "the start countdown is running";

    OpenFirstOrder();
    // The player has stayed in the zone. Both watches are taken and land within the first second,
    // then the order closes and the drone leaves.
    Seconds(3.0f);
    EXPECT_EQ(CarriedOf(ClothesType::WATCH), 2);
    EXPECT_FALSE(Machine().IsWork()) << "the full order has left";
    // The next order opens only 21.5 s after the close, so the zone has no open order during this
    // wait.
    Seconds(5.0f);
    EXPECT_EQ(CarriedOf(ClothesType::WATCH), 2);
}

TEST_F(DeliveryTest, TheMonitorShowsTheOrderedKindAndRewritesItsCountsOnlyWhenANumberChanges) {
    DeliveryScene scene;
    // With one created camera machine the draw has a single possible result, which makes the icon
    // and the kind text predictable.
    scene.machines = {
        machines_test::PrintMachineObject("Cam", "CAMERA", "RED", {{"_defaultCreated", true}})};
    StartDelivery(scene);
    OpenFirstOrder();
    EXPECT_EQ(Counts().text(), "0/5");
    EXPECT_EQ(Get<platform::UiImage>("Rooms/Room/Delivery/Body/Board/Monitor/Icon").picture(),
              "camera");
    EXPECT_EQ(Get<platform::UiText>("Rooms/Room/Delivery/Body/Board/Monitor/Kind").text(),
              "CAMERA");

    // The same size written again leaves the text alone.
    Get<platform::UiText>("Rooms/Room/Delivery/Body/Board/Monitor/Counts").SetText("kept");
    SizeLevel().SetValue(0);
    EXPECT_EQ(Counts().text(), "kept");
    Machine().AddResourceToOrder();
    EXPECT_EQ(Counts().text(), "1/5");

    // After the parcel leaves, the count starts again over the same size.
    ASSERT_TRUE(StepUntil([&] { return !Machine().IsWork(); }, 31.0f));
    // The parcel is loaded 2.5 s after the order closes, so the count is read just after that.
    Seconds(2.6f);
    EXPECT_EQ(Counts().text(), "0/5");
}

TEST(DeliveryTimerTexts, SecondsAreShownAsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are dropped, so 2.5 gives 2, but a value a hair under a whole second, like 2.9996,
    // reads as that second. 75.4 s splits into 1 minute and 15 seconds. Hours are not shown, so
    // 3600 wraps to "00:00", and negative times read as zero.
    for (const Case& c :
         {Case{0.0f, "00:00"}, Case{3.0f, "00:03"}, Case{2.9996f, "00:03"}, Case{2.5f, "00:02"},
          Case{75.4f, "01:15"}, Case{90.0f, "01:30"}, Case{59.9f, "00:59"}, Case{3599.0f, "59:59"},
          Case{3600.0f, "00:00"}, Case{-0.01f, "00:00"}, Case{-75.0f, "00:00"}}) {
        EXPECT_EQ(DeliveryTimerViewer::ParseFloatSecondsToTimeStringMMSS(c.seconds), c.text)
            << c.seconds;
    }
}

TEST_F(DeliveryTest, TheTimerCountsTheStartDownInItsCountingColourThenShowsTheOrderTime) {
    DeliveryScene scene;
    scene.times = {90};
    StartDelivery(scene);
    Frames(1);
    // The list starts with the first text and grows only when the text changes, so a number
    // skipped, repeated later or out of order would break the comparison below.
    std::vector<std::string> shown{TimerText().text()};
    const auto& viewer = Get<DeliveryTimerViewer>("Rooms/Room/Delivery/Body/Board/Timer");
    while (viewer.IsCounting()) {
        EXPECT_EQ(TimerText().color(), kCounting);
        Frames(1);
        if (TimerText().text() != shown.back())
            shown.push_back(TimerText().text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:03", "00:02", "00:01", "00:00"}));
    EXPECT_TRUE(Machine().IsWork());
    Frames(1);
    EXPECT_EQ(TimerText().color(), kBase);
    EXPECT_EQ(TimerText().text(), "01:29") << "the order time of 90 s, counting";
}

TEST_F(DeliveryTest, TheTimerCountsTheDronesTripDownFromNineteenSeconds) {
    StartDelivery();
    OpenFirstOrder();
    for (int i = 0; i < 5; ++i)
        Machine().AddResourceToOrder();
    // The countdown starts at 19 s when the parcel is loaded, 2.5 s after the close, and ends with
    // the next order at 21.5 s. At 2.6 s about 18.9 s remain, shown as "00:18".
    Seconds(2.6f);
    EXPECT_EQ(TimerText().text(), "00:18");
    EXPECT_EQ(TimerText().color(), kCounting);
    ASSERT_TRUE(StepUntil([&] { return Machine().IsWork(); }, 20.0f));
    Frames(2);
    EXPECT_EQ(TimerText().text(), "00:29");
    EXPECT_EQ(TimerText().color(), kBase);
}

class DoorTest : public DeliveryTest {
  protected:
    // A walker like a customer: a body moving on its own mover.
    static json Walker(const std::string& name) {
        return {{"name", name},
                {"position", V(kAway)},
                {"components",
                 {{{"type", "Body"}},
                  {{"type", "BoxCollider"}},
                  {{"type", "NavAgent"}},
                  {{"type", "AgentMover"}}}}};
    }
    // The walkers are placed under "Room/", hence the path. The frames after the warp let the zone
    // notice the new position before the test looks at the door.
    void Move(const std::string& name, Vec3 at) {
        Warp("Rooms/Room/" + name, at);
        Frames(2);
    }
};

TEST_F(DoorTest, TheDoorStaysOpenUntilTheLastOfTwoWalkersHasLeft) {
    DeliveryScene scene;
    // An unbought machine sends no drone, so nothing but the walkers can move the door.
    scene.bought = false;
    scene.others = {Walker("WalkerA"), Walker("WalkerB")};
    StartDelivery(scene);
    Frames(1);
    EXPECT_FALSE(TheDoor().IsOpen());
    EXPECT_TRUE(Shown("Rooms/Room/Door/Leaf"));

    Move("WalkerA", kDoorZone);
    EXPECT_TRUE(TheDoor().IsOpen());
    EXPECT_TRUE(Get<platform::Animator>("Rooms/Room/Door").GetBool("IsOpen"));
    EXPECT_FALSE(Shown("Rooms/Room/Door/Leaf"));
    // The zone is 2 wide and reaches 1 from its centre, so half a unit aside is still inside.
    Move("WalkerB", kDoorZone + Vec3(0.5f, 0, 0));
    // The first to enter leaves first, so a door that followed only its latest or its first walker
    // could not pass both checks.
    Move("WalkerA", kAway);
    EXPECT_TRUE(TheDoor().IsOpen()) << "one walker still stands in the zone";
    Move("WalkerB", kAway);
    EXPECT_FALSE(TheDoor().IsOpen());
    EXPECT_FALSE(Get<platform::Animator>("Rooms/Room/Door").GetBool("IsOpen"));
}

TEST_F(DoorTest, AWalkerThatGoesWhileInTheZoneNoLongerHoldsTheDoorOpen) {
    DeliveryScene scene;
    scene.bought = false;
    scene.others = {Walker("WalkerA")};
    StartDelivery(scene);
    Move("WalkerA", kDoorZone);
    ASSERT_TRUE(TheDoor().IsOpen());
    // A destroyed walker never walks out of the zone, so the opener has to drop it from its count
    // by another way than an ordinary exit.
    world.Destroy(world.Find("Rooms/Room/WalkerA"));
    Frames(2);
    EXPECT_FALSE(TheDoor().IsOpen());
    EXPECT_EQ(Get<DoorOpener>("Rooms/Room/DoorZone").MoversCount(), 0);
}

}  // namespace
}  // namespace gf::delivery_test
