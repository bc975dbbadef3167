// The tap-to-buy upgrade station on a component machine's speed level: the long-press rule on a
// wall clock the test moves, the station waiting for its machine, and the station going away once
// the level is at its maximum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "platform/input/Haptics.h"
#include "platform/ui/UiText.h"
#include "production/DyeMachine.h"
#include "progression/MachineUpgrader.h"
#include "progression/UpgradeFixture.h"

namespace gf::machines_test {
namespace {

using P = platform::HapticPulse;

// Runs the purchase path of a tap-bought station end to end. StartStation seeds the store, builds
// the scene and swaps in the hand-moved clock; Tap then presses the middle of the screen, and the
// tests read the result from the live objects and from the store. A row counts as passed when both
// agree, so a level raised in memory but not saved would show up.
class MachineUpgraderTest : public UpgradeTest {
  protected:
    // The machine "Red" (speed level up to 2: cooldowns 2, 1 and 0.5 s), created or only open,
    // and the station "Up" (a 2 m box in front of the camera) selling its levels at 100 and 300.
    void StartStation(int coins, int level, bool created) {
        // StartStation runs several times within one test, so the level and coins left by the
        // previous scene must go first. The new values are written before the game starts, which
        // is when the scene's objects first read them.
        saved.DeleteAll();
        saved.SetInt("CoinsCount", coins);
        saved.SetInt("Red_SpeedLevel", level);
        json station = {{"name", "Up"},
                        {"components",
                         {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}},
                          {{"type", "MachineUpgrader"},
                           {"_upreadableObjectLink", "/Red/SpeedLevel"},
                           {"_previousMachine", "/Red"},
                           {"_cost", {100, 300}},
                           {"_body", "./Body"},
                           {"_costTextField", "./Text"},
                           {"_activeState", "./On"},
                           {"_deactiveState", "./Off"}}}},
                        {"children",
                         {{{"name", "Body"}},
                          {{"name", "Text"}, {"components", {{{"type", "UiText"}}}}},
                          {{"name", "On"}},
                          {{"name", "Off"}}}}};
        // The flag picks the machine's starting state: created, so that the station can sell at
        // once, or merely open, so that the station has to wait for CreateMachine.
        json red =
            DyeMachineObject("Red", "RED", {{created ? "_defaultCreated" : "_defaultOpen", true}});
        red["position"] = {0, 0, 30};  // out of the camera's way
        StartCounted({red, station, CameraObject()});
        // The clock is replaced before the first frame and before any press, so both ends of a
        // later Tap are read from the same hand-moved time.
        UseTestWallClock();
        Frames(1);
    }
    MachineUpgrader& Station() { return Get<MachineUpgrader>("Up"); }
    int Level() { return Get<SaveableVariable>("Red/SpeedLevel").Value(); }
    float Cooldown() { return Get<DyeMachine>("Red").CreatingCooldown(); }
    std::string CostText() { return Get<platform::UiText>("Up/Text").text(); }
};

TEST_F(MachineUpgraderTest, AShortTapWhileAffordableRaisesTheMachineAndEverythingElseFails) {
    struct Row {
        int coins;
        double held;
        int levelAfter, coinsAfter;
        std::vector<P> pulses;
    };
    // The rows bracket both limits. A hold of 0.5 s still buys and 0.6 s does not; 100 coins pay
    // the price of 100 exactly and 99 do not. A hold that is too long gives no pulse, while a
    // short tap without the money gives Failure.
    for (const Row& row : std::vector<Row>{{150, 0.2, 1, 50, {P::Success}},
                                           {100, 0.5, 1, 0, {P::Success}},
                                           {150, 0.6, 0, 150, {}},
                                           {150, 3.0, 0, 150, {}},
                                           {99, 0.2, 0, 99, {P::Failure}}}) {
        StartStation(row.coins, 0, true);
        const std::string what =
            std::to_string(row.coins) + " coins, held " + std::to_string(row.held) + " s";
        EXPECT_EQ(CostText(), "100") << what;
        EXPECT_EQ(Shown("Up/On"), row.coins >= 100) << what;
        EXPECT_EQ(Shown("Up/Off"), row.coins < 100) << what;
        // The counter runs on across rows and start-up, so only the difference over the tap is
        // compared. Each row starts at level 0, which lets levelAfter (0 or 1) double as the
        // expected number of commits.
        const int flushesBefore = flushes;
        Tap(row.held);
        EXPECT_EQ(Level(), row.levelAfter) << what;
        EXPECT_EQ(StoredInt("Red_SpeedLevel"), row.levelAfter) << what;
        EXPECT_EQ(Coins(), row.coinsAfter) << what;
        EXPECT_EQ(StoredInt("CoinsCount"), row.coinsAfter) << what;
        EXPECT_EQ(flushes - flushesBefore, row.levelAfter) << what << ": one purchase, one commit";
        EXPECT_EQ(world.haptics().pulses(), row.pulses) << what;
        EXPECT_FLOAT_EQ(Cooldown(), row.levelAfter == 1 ? 1.0f : 2.0f)
            << what << ": the machine works at its new speed at once";
    }
}

TEST_F(MachineUpgraderTest, TheStationWaitsForItsMachineAndThenShowsTheNextPrice) {
    // With 1000 coins the money is ample, so the refused tap below can be put down to the missing
    // machine alone.
    StartStation(1000, 0, false);
    EXPECT_FALSE(Station().IsOn());
    EXPECT_FALSE(Shown("Up/Body"));
    Tap(0.1);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(world.haptics().pulses().empty()) << "an off station does not answer at all";

    // No frame is run between this call and the checks, so the station has to react to the
    // creation itself and not on a later update.
    Get<DyeMachine>("Red").CreateMachine();
    EXPECT_TRUE(Station().IsOn());
    EXPECT_TRUE(Shown("Up/Body"));
    Tap(0.1);
    // The price follows the level: level 0 costs 100, leaving 900 of 1000, and level 1 then offers
    // the second entry, 300. The station stays because level 2 is still for sale.
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Coins(), 900);
    EXPECT_EQ(CostText(), "300");
    EXPECT_TRUE(Shown("Up"));
}

TEST_F(MachineUpgraderTest, TheStationHidesForGoodAtTheMaximum) {
    // Starting at level 1 leaves one step, priced 300, so a single tap reaches the maximum and
    // leaves 700 coins.
    StartStation(1000, 1, true);
    EXPECT_EQ(CostText(), "300");
    Tap(0.1);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Coins(), 700);
    EXPECT_FLOAT_EQ(Cooldown(), 0.5f);
    EXPECT_FALSE(Shown("Up")) << "nothing is left to buy";
    // The 700 coins left would cover either price, so an unchanged balance shows that the hidden
    // station takes no taps, not that money ran short.
    Tap(0.1);
    EXPECT_EQ(Coins(), 700);

    StartStation(1000, 2, true);  // bought out before this session
    EXPECT_FALSE(Shown("Up"));
}

}  // namespace
}  // namespace gf::machines_test
