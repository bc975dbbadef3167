// Objects shown by the state of the game: by the level number, by a machine and its levels, and
// the stop sign over a machine that is not working.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "items/ItemsStack.h"
#include "production/DyeMachine.h"
#include "production/MachineFixture.h"
#include "progression/ByLevelNumberActivator.h"
#include "progression/ByMachineStatusActivator.h"
#include "progression/StopWorkingIndicator.h"

namespace gf::machines_test {
namespace {

// Both states matter here: a child that starts active has to be hidden by the component under
// test, and one that starts inactive has to be shown by it, so the start flag never passes a check
// by itself.
json Child(const std::string& name, bool active) {
    return {{"name", name}, {"active", active}};
}

// "Sign": shows "Sign/Later" from level `threshold` on, "Sign/Sooner" before.
json LevelSign(int threshold) {
    // Both children start active, so exactly one being shown proves that the activator hid the
    // other.
    return {{"name", "Sign"},
            {"components",
             {{{"type", "ByLevelNumberActivator"},
               {"_activateLevelNumber", threshold},
               {"_activeState", "./Later"},
               {"_deactiveState", "./Sooner"}}}},
            {"children", {Child("Later", true), Child("Sooner", true)}}};
}

TEST_F(MachineTest, ALevelSignSwitchesOnceTheLevelNumberReachesItsThresholdAndNeverBack) {
    struct Case {
        int savedLevel;
        bool laterAtStart;
    };
    // With the threshold at 3, level 2 is the last one that shows Sooner and level 3 already shows
    // Later, so the comparison includes the threshold.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
        SCOPED_TRACE(c.savedLevel);
        // The passes share one fixture, so values saved by the pass before are cleared first.
        saved.DeleteAll();
        saved.SetInt(GameVariables::LevelNumberSaveKey, c.savedLevel);
        StartGame({LevelSign(3)});
        Frames(1);
        EXPECT_EQ(Shown("Sign/Later"), c.laterAtStart);
        EXPECT_EQ(Shown("Sign/Sooner"), !c.laterAtStart);

        // For saved levels 1 and 2 this crosses the threshold; for 3 and 5 the sign has already
        // switched. No frame runs before the checks, so the switch has to happen within the call.
        GameVariables::Instance()->SetLevelNumber(3);
        EXPECT_TRUE(Shown("Sign/Later"));
        EXPECT_FALSE(Shown("Sign/Sooner"));
        // Level 2 is below the threshold again, yet the switch is one-way.
        GameVariables::Instance()->SetLevelNumber(2);
        EXPECT_TRUE(Shown("Sign/Later")) << "it never goes back";
        EXPECT_TRUE(Get<ByLevelNumberActivator>("Sign").IsActive());
    }
}

// "Hint" over "Pump" (if `withMachine`) with the levels "Levels/A" and "Levels/B" (maximum 2),
// showing "Hint/Arrow", which the level leaves hidden.
json Hint(bool withMachine, int levels) {
    json variables = json::array();
    // Index 0 gives "/Levels/A" and index 1 "/Levels/B"; a count of 0 leaves the list empty. More
    // than 2 would name objects that Levels() does not build.
    for (int i = 0; i < levels; ++i)
        variables.push_back(std::string("/Levels/") + char('A' + i));
    return {{"name", "Hint"},
            {"components",
             {{{"type", "ByMachineStatusActivator"},
               {"_machine", withMachine ? json("/Pump") : json(nullptr)},
               {"_activatedObject", "./Arrow"},
               {"_saveableVariables", variables}}}},
            {"children", {Child("Arrow", false)}}};
}

// The names also form the save keys: A's value is stored as "Levels_A", so renaming either part
// breaks the test that saves it beforehand.
json Levels() {
    return {{"name", "Levels"}, {"children", {LevelObject("A", 2), LevelObject("B", 2)}}};
}

TEST_F(MachineTest, AHintShowsFromItsMachinesCreationUntilAllItsLevelsAreAtTheirMaximum) {
    StartGame(
        {MachineObject("Pump", "Machine", {{"_defaultOpen", true}}), Levels(), Hint(true, 2)});
    Frames(1);
    EXPECT_FALSE(Shown("Hint/Arrow")) << "the machine is not bought";
    // One full level must not reveal the hint while the machine is still missing.
    Get<SaveableVariable>("Levels/A").SetValue(2);
    EXPECT_FALSE(Shown("Hint/Arrow"));

    Get<Machine>("Pump").CreateMachine();
    EXPECT_TRUE(Shown("Hint/Arrow"));
    // B is at 1 of 2 while A is full, so the hint has to stay until the last level is full.
    Get<SaveableVariable>("Levels/B").SetValue(1);
    EXPECT_TRUE(Shown("Hint/Arrow"));
    Get<SaveableVariable>("Levels/B").SetValue(2);
    EXPECT_FALSE(Shown("Hint/Arrow")) << "every level is at its maximum";
    // A repeated creation must not bring the hint back once the levels are full.
    Get<Machine>("Pump").CreateMachine();
    EXPECT_FALSE(Shown("Hint/Arrow"));
    EXPECT_FALSE(Get<ByMachineStatusActivator>("Hint").IsActive());
}

TEST_F(MachineTest, AHintWithoutAMachineShowsAtStartUnlessItsLevelsAreAllAtTheirMaximum) {
    struct Case {
        int levels;  // how many of A, B the hint follows
        int savedA;  // A's saved value (B is 0)
        bool shown;
    };
    // One level at 1 of 2 still shows the hint, and at 2 of 2 hides it. With no levels at all,
    // "all at their maximum" already holds, so the hint stays hidden.
    for (const Case& c :
         {Case{2, 0, true}, Case{1, 1, true}, Case{1, 2, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.levels << " levels, A at " << c.savedA);
        saved.DeleteAll();
        saved.SetInt("Levels_A", c.savedA);
        StartGame({Levels(), Hint(false, c.levels)});
        Frames(1);
        EXPECT_EQ(Shown("Hint/Arrow"), c.shown);
    }
}

TEST_F(MachineTest, AStopSignShowsWhileItsMachineIsNotWorking) {
    json sign = {{"name", "Stop"},
                 {"components",
                  {{{"type", "StopWorkingIndicator"},
                    {"_machineObject", "/Red"},
                    {"_indicator", "./Sign"}}}},
                 {"children", {Child("Sign", false)}}};
    StartGame({DyeMachineObject("Red", "RED", {{"_defaultOpen", true}}), sign});
    Frames(1);
    EXPECT_TRUE(Shown("Stop/Sign")) << "a machine not bought does not work";

    Get<DyeMachine>("Red").CreateMachine();
    Frames(1);
    EXPECT_FALSE(Shown("Stop/Sign"));
    // Three components fill the output; the machine stops.
    ItemsStack& output = Get<ItemsStack>("Red/Output");
    // The limit is 1200 frames, so a machine that never fills its output fails the assertion below
    // instead of looping forever.
    for (int i = 0; i < 60 * 20 && !output.IsFool(); ++i)
        Frames(1);
    ASSERT_TRUE(output.IsFool());
    // The indicator gets one more frame to notice that the output is full.
    Frames(1);
    EXPECT_TRUE(Shown("Stop/Sign"));
    CollectableItem* taken = nullptr;
    // Taking one component makes room in the output, so the machine works again and the sign goes
    // after the next frame.
    ASSERT_TRUE(output.TryExtract(taken));
    Frames(1);
    EXPECT_FALSE(Shown("Stop/Sign"));
}

}  // namespace
}  // namespace gf::machines_test
