// Component machines: the first component 4 s after creation, then one per cooldown while the
// output has room; the speed and storage levels; colour writes; and the machine's view, whose
// conveyor and mixer follow the production timer and the work status.
#include "production/DyeMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/scene/Animator.h"
#include "production/ColorizeModel.h"
#include "production/DyeModel.h"
#include "production/MachineFixture.h"

namespace gf {
namespace {

using machines_test::DyeMachineObject;
using machines_test::DyeModelComponents;
using machines_test::json;
using machines_test::MachineTest;
using platform::Vec3;

class DyeMachineTest : public MachineTest {
  protected:
    // A created RED machine "Red"; `speed` and `storage` are its saved levels.
    DyeMachine& StartRedMachine(int speed, int storage, json bodyChildren = json::array()) {
        // The levels have to be in the store before the game starts, because the machine takes
        // them up on starting. The key is the machine's name, an underscore and the level object's
        // name.
        saved.SetInt("Red_SpeedLevel", speed);
        saved.SetInt("Red_StorageLevel", storage);
        StartGame({DyeMachineObject("Red", "RED", {{"_defaultCreated", true}}, bodyChildren)});
        // One frame lets the machine start up before a test looks at it; the times below are
        // counted from about here.
        Frames(1);
        return Get<DyeMachine>("Red");
    }
    ItemsStack& Output() const { return Get<ItemsStack>("Red/Output"); }
    // The number now lying in the output, not a running total: it drops after TakeOne.
    int Made() const { return Output().Count(); }
    // A failed ASSERT_TRUE leaves this helper only, and the calling test carries on. GoogleTest
    // also demands a void return type for it.
    void TakeOne() {
        CollectableItem* item = nullptr;
        ASSERT_TRUE(Output().TryExtract(item));
    }
};

// Speed level 1 means a cooldown of 1 s and storage level 1 a capacity of 5, which replaces the 10
// written on the output stack. The components are due at 4 s and 5 s; the checks at 3.85, 4.05,
// 4.9 and 5.1 s stand on either side of each, leaving room for frame rounding.
TEST_F(DyeMachineTest, TheFirstComponentComesFourSecondsAfterCreationThenOneEachCooldown) {
    DyeMachine& machine = StartRedMachine(/*speed=*/1, /*storage=*/1);
    EXPECT_FLOAT_EQ(machine.CreatingCooldown(), 1.0f);
    EXPECT_EQ(Output().StackSize(), 5);
    EXPECT_TRUE(machine.IsWork());

    Seconds(3.85f);
    EXPECT_EQ(Made(), 0);
    Seconds(0.2f);
    ASSERT_EQ(Made(), 1);
    Seconds(0.85f);
    EXPECT_EQ(Made(), 1);
    Seconds(0.2f);
    EXPECT_EQ(Made(), 2);

    const CollectableItem& component = *Output().Items().Head();
    EXPECT_EQ(component.gameObject().GetComponent<Dye>()->Color(), ColorType::RED);
    // Items belong to the factory in the scene tree even while they lie in a machine's output.
    EXPECT_EQ(component.gameObject().parent(), &DyeFactory::Instance()->gameObject());
    EXPECT_EQ(component.gameObject().GetComponent<platform::MeshRenderer>()->material(0),
              ColorMaterial(ColorType::RED))
        << "the item's model shows its colour";
}

// With a cooldown of 0.5 s and room for 3, components come at 4, 4.5 and 5 s, so the output is
// full by 5.2 s.
TEST_F(DyeMachineTest, AFullOutputHoldsTheTimerUntilAComponentIsTaken) {
    DyeMachine& machine = StartRedMachine(/*speed=*/2, /*storage=*/0);
    IProductionProgress& progress = machine;
    int changes = 0;
    const platform::EventToken token = progress.SubscribeWorkStatusChanged([&] { ++changes; });

    Seconds(5.2f);
    ASSERT_EQ(Made(), 3);
    EXPECT_FALSE(machine.IsWork());
    // The handler was added after the machine had begun working, so the only change heard so far
    // is the stop.
    EXPECT_EQ(changes, 1);
    const float heldAt = machine.NextCreateTimer();
    Seconds(2.0f);
    EXPECT_EQ(Made(), 3);
    EXPECT_FLOAT_EQ(machine.NextCreateTimer(), heldAt) << "the timer stands still";

    TakeOne();
    Frames(1);
    EXPECT_TRUE(machine.IsWork());
    EXPECT_EQ(changes, 2);
    // A whole cooldown of 0.5 s is still to run when room appears: nothing new after 0.4 s, the
    // third component by 0.6 s.
    Seconds(0.4f);
    EXPECT_EQ(Made(), 2);
    Seconds(0.2f);
    EXPECT_EQ(Made(), 3);

    // Gives the machine a frame to notice that it is full again. Otherwise that stop might not be
    // in `heardBefore`, and taking an item might cause no change to stay silent about.
    Frames(1);
    const int heardBefore = changes;
    progress.UnsubscribeWorkStatusChanged(token);
    TakeOne();
    Frames(1);
    EXPECT_TRUE(machine.IsWork());
    EXPECT_EQ(changes, heardBefore) << "no calls after unsubscribing";
}

// The stack grows from 3 to 5 places inside SetValue, before any frame has run. The work status is
// expected to follow only after the next frame.
TEST_F(DyeMachineTest, RaisingTheStorageLevelOfAFullMachineRestartsItOnTheNextFrame) {
    DyeMachine& machine = StartRedMachine(/*speed=*/2, /*storage=*/0);
    Seconds(5.5f);
    ASSERT_FALSE(machine.IsWork());

    Get<SaveableVariable>("Red/StorageLevel").SetValue(1);
    EXPECT_EQ(Output().StackSize(), 5);
    Frames(1);

    EXPECT_TRUE(machine.IsWork());
}

// The new cooldown is reported at once, but the timer already running keeps its old length. The
// first component comes at 4 s, the second at 4 + 2 = 6 s, and the third at 6 + 0.5 = 6.5 s.
// Storage level 2 gives 8 places, so a full output cannot disturb the timing.
TEST_F(DyeMachineTest, ASpeedUpgradeAppliesFromTheNextComponentOn) {
    DyeMachine& machine = StartRedMachine(/*speed=*/0, /*storage=*/2);
    Seconds(4.5f);
    ASSERT_EQ(Made(), 1);

    Get<SaveableVariable>("Red/SpeedLevel").SetValue(2);
    EXPECT_FLOAT_EQ(machine.CreatingCooldown(), 0.5f);

    Seconds(1.4f);  // 5.9 s: the running 2 s cooldown is not cut short
    EXPECT_EQ(Made(), 1);
    Seconds(0.2f);  // 6.1 s
    EXPECT_EQ(Made(), 2);
    Seconds(0.5f);  // 6.6 s
    EXPECT_EQ(Made(), 3);
}

TEST_F(DyeMachineTest, EveryColourWriteIsAnnouncedAndOpeningWithAColourDoesNotReopen) {
    StartGame({DyeMachineObject("Red", "RED"), DyeMachineObject("Spare", "RED")});
    Frames(1);
    DyeMachine& red = Get<DyeMachine>("Red");
    std::vector<ColorType> heard;
    red.ChangeColorEvent.Subscribe([&heard](ColorType c) { heard.push_back(c); });
    int opened = 0;
    // Count subscribes a handler that holds a reference to `opened`, so the counter has to outlive
    // any raise of the event.
    Count(red.OpenMachineEvent, opened);

    red.SetColor(ColorType::GREEN);
    red.SetColor(ColorType::GREEN);
    // Once created, the machine has nothing left to open: OpenMachine then only writes the colour.
    // Neither call raises OpenMachineEvent, while the repeated GREEN is announced twice because
    // equal writes are not filtered.
    red.CreateMachine();
    red.OpenMachine(ColorType::BLUE);

    EXPECT_EQ(heard, (std::vector{ColorType::GREEN, ColorType::GREEN, ColorType::BLUE}));
    EXPECT_EQ(red.Color(), ColorType::BLUE);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(red.IsCreated());

    // "Spare" has no `_defaultCreated` field and is still unopened, so here the same call both
    // opens the machine and sets its colour.
    DyeMachine& spare = Get<DyeMachine>("Spare");
    spare.OpenMachine(ColorType::ORANGE);
    EXPECT_TRUE(spare.IsOpen());
    EXPECT_EQ(spare.Color(), ColorType::ORANGE);
}

// The view: a mixer, a paint tank and three containers at x = 0, 1 and 2, under the body.
json View() {
    json containers = json::array();
    // The machine, body and view are given no position, so these x values are also the world
    // positions that ContainerX reads.
    for (int i = 0; i < 3; ++i) {
        containers.push_back({{"name", "Dye" + std::to_string(i)},
                              {"position", {i, 0, 0}},
                              {"components", DyeModelComponents()},
                              {"children", {{{"name", "Fill"}}}}});
    }
    containers.push_back({{"name", "Paint"},
                          {"components",
                           {{{"type", "MeshRenderer"}, {"materials", {"/Materials/Plain"}}},
                            {{"type", "ColorizeModel"},
                             {"_renderer", "."},
                             {"_materialVariants", machines_test::ColorMaterialPaths()}}}}});
    return {{{"name", "View"},
             {"components",
              {{{"type", "Animator"}},
               {{"type", "DyeMachineView"},
                {"_machine", "~"},
                {"_mixerAnimator", "."},
                {"_paintModel", "./Paint"},
                {"_dyes", {"./Dye0", "./Dye1", "./Dye2"}}}}},
             {"children", containers}}};
}

// Reads the view only through scene objects and components, never through DyeMachineView itself.
// The paths work only for a machine started as "Red" with View() as its body children.
class DyeMachineViewTest : public DyeMachineTest {
  protected:
    DyeModel& Container(int i) const {
        return Get<DyeModel>("Red/Body/View/Dye" + std::to_string(i));
    }
    float ContainerX(int i) const { return Container(i).transform().position().x; }
    // The inner model scales in y from 0 to 1, so its y scale can be read directly as the fill.
    float Fill(int i) const {
        return world.Find("Red/Body/View/Dye" + std::to_string(i) + "/Fill")
            ->transform()
            .localScale()
            .y;
    }
    bool MixerRuns() const { return Get<platform::Animator>("Red/Body/View").GetBool("IsWork"); }
};

// All three containers take the colour, the hidden last one included. SetColor has to reach the
// view without a frame in between, as the checks after it run none.
TEST_F(DyeMachineViewTest, TheViewWearsTheMachinesColourAndKeepsTheLastContainerHidden) {
    DyeMachine& machine = StartRedMachine(0, 0, View());

    EXPECT_EQ(Get<ColorizeModel>("Red/Body/View/Paint").Color(), ColorType::RED);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Container(i).Color(), ColorType::RED) << i;
    EXPECT_FALSE(Shown("Red/Body/View/Dye2"));
    EXPECT_TRUE(MixerRuns());

    machine.SetColor(ColorType::ORANGE);
    EXPECT_EQ(Get<platform::MeshRenderer>("Red/Body/View/Paint").material(0),
              ColorMaterial(ColorType::ORANGE));
    EXPECT_EQ(Container(1).Color(), ColorType::ORANGE);
}

// The first half of the cycle goes to filling and the second to moving by one place. At a quarter
// the fill is 0.25 * 2 = 0.5 with no movement; at three quarters the shift is (0.75 - 0.5) * 2 =
// 0.5 with the fill complete. Tolerances are tight where a value must rest and wide where it
// depends on the exact frame.
TEST_F(DyeMachineViewTest, TheConveyorFillsInTheFirstHalfOfACycleAndAdvancesInTheSecond) {
    StartRedMachine(/*speed=*/0, /*storage=*/2, View());  // a 2 s cycle
    Seconds(4.1f);
    ASSERT_EQ(Made(), 1);

    Seconds(0.4f);  // a quarter into the cycle
    EXPECT_NEAR(ContainerX(0), 0.0f, 1e-4f);
    EXPECT_NEAR(ContainerX(1), 1.0f, 1e-4f);
    EXPECT_NEAR(Fill(1), 0.5f, 0.05f);

    Seconds(1.0f);  // three quarters
    EXPECT_NEAR(ContainerX(0), 0.5f, 0.05f);
    EXPECT_NEAR(ContainerX(1), 1.5f, 0.05f);
    EXPECT_NEAR(Fill(1), 1.0f, 1e-4f);
    EXPECT_NEAR(Container(2).transform().position().x, 2.0f, 1e-4f) << "the hidden one waits";

    Seconds(0.55f);  // the next component is made: back to the start, empty
    EXPECT_EQ(Made(), 2);
    EXPECT_LT(ContainerX(0), 0.1f);
    EXPECT_LT(Fill(1), 0.1f);
}

// Three places at 0.5 s each are filled by 5 s. The position is then compared exactly, because a
// held timer must give the very same value each frame.
TEST_F(DyeMachineViewTest, TheMixerStopsAndTheConveyorHoldsWhileTheOutputIsFull) {
    StartRedMachine(/*speed=*/2, /*storage=*/0, View());
    Seconds(5.5f);
    ASSERT_EQ(Made(), 3);
    EXPECT_FALSE(MixerRuns());
    const float held = ContainerX(0);

    Seconds(0.5f);
    EXPECT_EQ(ContainerX(0), held);

    TakeOne();
    Frames(1);
    EXPECT_TRUE(MixerRuns());
}

#if GF_CAN_COUNT_ALLOCATIONS
// Frames(10) keeps start-up allocations out of the count. The first window ends before the first
// component at 4 s, and the second opens once all three are made, so creating items, which may
// allocate, falls outside both.
TEST_F(DyeMachineViewTest, CountingDownAndWaitingForRoomAllocateNothing) {
    StartRedMachine(/*speed=*/2, /*storage=*/0, View());
    Frames(10);
    EXPECT_EQ(test::AllocationsIn([&] { Seconds(3.0f); }), 0) << "counting down";
    Seconds(2.5f);
    ASSERT_EQ(Made(), 3);
    EXPECT_EQ(test::AllocationsIn([&] { Seconds(1.0f); }), 0) << "waiting for room";
}
#endif

}  // namespace
}  // namespace gf
