// Haptic pulses: recorded for tests and headless runs, handed to the window's rumble sink, and
// neither while the player's vibration switch is off.
#include "platform/input/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/World.h"

namespace platform {
namespace {

using Pulses = std::vector<HapticPulse>;

// Equal pulses are not merged: Success is sent twice with Medium between them, so the list holds
// three entries and the count for Success is 2. Clear resets the counts along with the list.
TEST(HapticsTest, PulsesAreRecordedInOrderAndCountedByKindUntilCleared) {
    World world;
    Haptics& haptics = world.haptics();
    EXPECT_FALSE(haptics.HasSink());
    haptics.Pulse(HapticPulse::Success);
    haptics.Pulse(HapticPulse::Medium);
    haptics.Pulse(HapticPulse::Success);
    EXPECT_EQ(haptics.pulses(),
              (Pulses{HapticPulse::Success, HapticPulse::Medium, HapticPulse::Success}));
    EXPECT_EQ(haptics.Count(HapticPulse::Success), 2u);
    EXPECT_EQ(haptics.Count(HapticPulse::Medium), 1u);
    EXPECT_EQ(haptics.Count(HapticPulse::Failure), 0u);

    haptics.Clear();
    EXPECT_TRUE(haptics.pulses().empty());
    EXPECT_EQ(haptics.Count(HapticPulse::Success), 0u);
}

TEST(HapticsTest, TheSinkPlaysEveryPulseWhileTheyAreStillRecorded) {
    World world;
    Pulses played;
    // The sink keeps a reference to the local list, so it sees each pulse at the time of the call,
    // and the list must live as long as pulses are sent.
    world.haptics().SetSink([&played](HapticPulse p) { played.push_back(p); });
    world.haptics().Pulse(HapticPulse::Failure);
    world.haptics().Pulse(HapticPulse::Medium);
    EXPECT_EQ(played, (Pulses{HapticPulse::Failure, HapticPulse::Medium}));
    EXPECT_EQ(world.haptics().pulses(), played);

    // An empty function takes the sink away without stopping the recording: `played` stays at two
    // while the third pulse is still counted.
    world.haptics().SetSink({});  // the window went away
    world.haptics().Pulse(HapticPulse::Success);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(world.haptics().Count(HapticPulse::Success), 1u);

    world.SetHaptics(nullptr);  // back to a fresh recorder
    EXPECT_TRUE(world.haptics().pulses().empty());
}

// Pulses sent while the switch is off are dropped and not saved up: after switching on, only the
// Medium pulse is found in both lists. The sink set before stays in place throughout.
TEST(HapticsTest, SwitchedOffNoPulseIsFeltOrRecordedUntilSwitchedOnAgain) {
    World world;
    Pulses played;
    world.haptics().SetSink([&played](HapticPulse p) { played.push_back(p); });
    world.haptics().SetEnabled(false);
    world.haptics().Pulse(HapticPulse::Success);
    world.haptics().Pulse(HapticPulse::Failure);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(world.haptics().pulses().empty());

    world.haptics().SetEnabled(true);
    world.haptics().Pulse(HapticPulse::Medium);
    EXPECT_EQ(played, (Pulses{HapticPulse::Medium}));
    EXPECT_EQ(world.haptics().pulses(), played);
}

}  // namespace
}  // namespace platform
