// The currency counter: shows the real value when enabled, counts towards each change in rounded-up
// steps with an "Add" or "Spend" trigger, follows the total or the level run, and ignores changes
// while hidden.
#include "ui/ResCountViewer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Animator.h"
#include "platform/ui/UiText.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::Lines;

// Frames of an eighth of a second: a 0.5 s count takes four.
constexpr float kCountFrame = 0.125f;

// GameVariables lives in the world before a viewer exists, so each test chooses whether an amount
// is set before the counter is made, and is then shown at once, or after it, and is then counted
// towards.
class ResCountViewerTest : public test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Load(R"({ "objects": [ { "name": "GameVariables",
                                 "components": [ { "type": "GameVariables" } ] } ] })");
        world.Step(kCountFrame);
    }

    GameVariables& Variables() { return *GameVariables::Instance(); }

    // A counter object with a text, an Animator unless told otherwise, and the viewer.
    void CreateViewer(const std::string& resType, bool isTotal, bool withAnimator = true) {
        // This second load adds the counter beside the GameVariables object made in SetUp. The
        // Animator entry carries its own trailing comma, so leaving it out still gives valid JSON.
        // The "." makes the viewer write to the UiText on its own object, which is the one Text()
        // reads.
        Load(R"({ "objects": [ { "name": "Counter", "components": [
            { "type": "UiText" }, )" +
             std::string(withAnimator ? R"({ "type": "Animator" }, )" : "") +
             R"({ "type": "ResCountViewer", "_resType": ")" + resType + R"(", "_isTotal": )" +
             (isTotal ? "true" : "false") + R"(, "_textField": "." } ] } ] })");
    }

    std::string Text() const { return Get<platform::UiText>("Counter").text(); }
    int Triggers(const char* name) const {
        return Get<platform::Animator>("Counter").TriggerCount(name);
    }
    // The text after each frame of a count, until it stops changing.
    Lines Count() {
        // The text at the moment of the call goes in first, because a change shows its first step
        // at once, before a frame has passed. Eight frames make 1 s, twice the length of a count,
        // so the last entry is the final value. Equal neighbours are merged, so the list may be
        // shorter than the number of steps.
        Lines texts{Text()};
        for (int frame = 0; frame < 8; ++frame) {
            world.Step(kCountFrame);
            if (Text() != texts.back())
                texts.push_back(Text());
        }
        return texts;
    }
};

TEST_F(ResCountViewerTest, AGainCountsUpInRoundedUpStepsWithOneAddTrigger) {
    Variables().SetCoinsCount(100);
    CreateViewer("Coin", true);
    EXPECT_EQ(Text(), "100");

    Variables().SetCoinsCount(250);
    // The difference of 150 is split into four steps of 37.5: 137.5 shows as 138, then 175, 212.5
    // as 213, and 250.
    EXPECT_EQ(Count(), (Lines{"138", "175", "213", "250"}));
    EXPECT_EQ(Triggers(ResCountViewer::AddAnimTriggerKey), 1);
    EXPECT_EQ(Triggers(ResCountViewer::SpendAnimTriggerKey), 0);
}

TEST_F(ResCountViewerTest, ASpendingCountsDownInAbbreviatedStepsWithOneSpendTrigger) {
    Variables().SetCoinsCount(1500);
    CreateViewer("Coin", true);
    EXPECT_EQ(Text(), "1.5k");

    Variables().SetCoinsCount(1200);
    // The steps are 1425, 1350, 1275 and 1200. Two neighbours shorten to the same text, which
    // Count() merges, so four steps leave three entries.
    EXPECT_EQ(Count(), (Lines{"1.4k", "1.3k", "1.2k"}));
    EXPECT_EQ(Triggers(ResCountViewer::SpendAnimTriggerKey), 1);
    EXPECT_EQ(Triggers(ResCountViewer::AddAnimTriggerKey), 0);
}

TEST_F(ResCountViewerTest, IntermediateValuesAreRoundedUpBothWays) {
    CreateViewer("Coin", true);
    Variables().SetCoinsCount(5);  // 1.25, 2.5, 3.75
    EXPECT_EQ(Count(), (Lines{"2", "3", "4", "5"}));
    Variables().SetCoinsCount(0);  // 3.75, 2.5, 1.25
    // Rounding down would give 3, 2, 1 on the way to 0. Rounding up keeps a nonzero amount visible
    // until the count really ends.
    EXPECT_EQ(Count(), (Lines{"4", "3", "2", "0"}));
}

TEST_F(ResCountViewerTest, AnUnchangedValueCountsAsASpending) {
    Variables().SetCoinsCount(40);
    CreateViewer("Coin", true);
    // Setting the same amount still reaches the viewer, and a difference of zero falls on the
    // Spend side.
    Variables().SetCoinsCount(40);
    EXPECT_EQ(Triggers(ResCountViewer::SpendAnimTriggerKey), 1);
    EXPECT_EQ(Count(), Lines{"40"});
}

TEST_F(ResCountViewerTest, ANewChangeDuringACountGoesOnFromTheValueShown) {
    CreateViewer("Coin", true);
    Variables().SetCoinsCount(400);  // 100 per frame
    world.Step(kCountFrame);
    // The first 100 appeared with the change itself and the second with this frame, so the count
    // is halfway when the next change arrives.
    EXPECT_EQ(Text(), "200");
    Variables().SetCoinsCount(200);
    EXPECT_EQ(Count(), (Lines{"200"})) << "from 200 to 200: no step back to 0";
    EXPECT_EQ(Triggers(ResCountViewer::SpendAnimTriggerKey), 1);
}

TEST_F(ResCountViewerTest, ALevelRunCounterFollowsTheRunAndCountsDownToZeroAtTheNextStart) {
    Variables().SetCoinsCount(1000);
    CreateViewer("Coin", false);
    EXPECT_EQ(Text(), "0") << "nothing earned in this run yet";

    EventManager::Broadcast(GameEventsHandler::GameStartEvent());
    // The coins are added after the start event, so they belong to the new run, and the 1000 owned
    // before do not show.
    Variables().AddCoins(80);
    EXPECT_EQ(Count().back(), "80");

    EventManager::Broadcast(GameEventsHandler::GameStartEvent());
    // The second start sets the run's amount back to zero, and the counter takes 80 down in steps
    // of 20, the first during the broadcast.
    EXPECT_EQ(Count(), (Lines{"60", "40", "20", "0"}));
}

TEST_F(ResCountViewerTest, EachCurrencyHasItsOwnCounter) {
    CreateViewer("ExtraCoin", true);
    Variables().SetCoinsCount(500);
    // A change of coins must leave this counter at its initial text, so the list holds a single
    // entry.
    EXPECT_EQ(Count(), Lines{"0"});
    Variables().SetExtraCoinsCount(7);
    EXPECT_EQ(Count().back(), "7");
}

TEST_F(ResCountViewerTest, AHiddenCounterIgnoresChangesAndCatchesUpWhenShown) {
    CreateViewer("Coin", true);
    Obj("Counter").SetActive(false);
    Variables().SetCoinsCount(300);
    EXPECT_EQ(Triggers(ResCountViewer::AddAnimTriggerKey), 0);
    EXPECT_EQ(Text(), "0");
    // No frame is stepped before the check, so the refresh has to come from the activation itself.
    Obj("Counter").SetActive(true);
    EXPECT_EQ(Text(), "300") << "at once, without counting";
}

TEST_F(ResCountViewerTest, ACounterWithoutAnAnimatorStillCounts) {
    CreateViewer("Coin", true, false);
    Variables().SetCoinsCount(4);
    EXPECT_EQ(Count().back(), "4");
}

TEST_F(ResCountViewerTest, CountingRunsOnGameTime) {
    CreateViewer("Coin", true);
    world.time().SetTimeScale(0.0f);
    Variables().SetCoinsCount(400);
    // The text is stored instead of spelled out, since the test depends on it standing still for 2
    // s, four times a count's length, and not on which step it stopped at.
    const std::string paused = Text();
    Seconds(2.0f);
    EXPECT_EQ(Text(), paused);
    EXPECT_NE(Text(), "400");
    world.time().SetTimeScale(1.0f);
    EXPECT_EQ(Count().back(), "400");
}

TEST_F(ResCountViewerTest, ADestroyedCounterStopsListening) {
    CreateViewer("Coin", true);
    world.Destroy(&Obj("Counter"));
    world.Step(kCountFrame);
    // The count covers the whole bus, so zero also relies on nothing else in this small scene
    // listening for coin changes.
    EXPECT_EQ(EventManager::ListenerCount<ChangeCoinsCountEvent>(), 0u);
    Variables().SetCoinsCount(5);  // reaches nobody
}

}  // namespace
}  // namespace gf
