// An upgrade row bound to a saved level: what it shows at each value and coin count, and what one
// press of its button buys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "platform/input/Haptics.h"
#include "platform/scene/Animator.h"
#include "platform/ui/SmoothSlider.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "progression/UpgradeFixture.h"
#include "progression/VariableUpgradePanel.h"

namespace gf::machines_test {
namespace {

// Checks the row from both ends: what it displays for a given level and coin count, and what a
// press changes. StartRow seeds the store and builds the scene, Press fires the button's event,
// and the tests read the texts, button, arrow and bar along with the level, coins and stored
// values. Flushes are counted because a purchase changes two stored values that must not be saved
// apart.
class VariableUpgradePanelTest : public UpgradeTest {
  protected:
    // "Pump/Speed" (saved as "Pump_Speed", up to 3) raised by the row "Row" at 100, 200 and 400.
    void StartRow(int value, int coins) {
        // The table test calls this once per row, so values from the previous scene are cleared
        // before the new ones are seeded, and both steps come before the game starts.
        saved.DeleteAll();
        saved.SetInt("Pump_Speed", value);
        saved.SetInt("CoinsCount", coins);
        // The current value indexes the price list: at value 1 the next step costs the second
        // entry, 200. Three prices therefore cover a level that goes up to 3, and at 3 no entry is
        // left.
        json row = {{"name", "Row"},
                    {"components",
                     {{{"type", "VariableUpgradePanel"},
                       {"_variable", "/Pump/Speed"},
                       {"_costValues", {100, 200, 400}},
                       {"_valueText", "./Value"},
                       {"_costText", "./Cost"},
                       {"_progressSlider", "./Bar"},
                       {"_upgreadButton", "./Button"},
                       {"_arrowAnimator", "./Arrow"}}}},
                    {"children",
                     {{{"name", "Value"}, {"components", {{{"type", "UiText"}}}}},
                      {{"name", "Cost"}, {"components", {{{"type", "UiText"}}}}},
                      {{"name", "Bar"},
                       {"components",
                        {{{"type", "UiSlider"}},
                         {{"type", "SmoothSlider"}, {"_slider", "."}, {"_smoothnes", 0.8}}}}},
                      {{"name", "Button"}, {"components", {{{"type", "UiButton"}}}}},
                      {{"name", "Arrow"}, {"components", {{{"type", "Animator"}}}}}}}};
        json pump = {{"name", "Pump"}, {"children", {LevelObject("Speed", 3)}}};
        StartCounted({pump, row});
        Frames(1);
    }
    VariableUpgradePanel& Panel() { return Get<VariableUpgradePanel>("Row"); }
    std::string Text(const std::string& child) {
        return Get<platform::UiText>("Row/" + child).text();
    }
    bool ButtonOn() { return Get<platform::UiButton>("Row/Button").interactable(); }
    bool ArrowOn() {
        return Get<platform::Animator>("Row/Arrow")
            .GetBool(VariableUpgradePanel::IsActiveAnimatorKey);
    }
    // This reads the smoothing slider's target, which jumps to the new value at once. The drawn
    // position is the UiSlider's value on the same object, and it lags behind.
    float Bar() { return Get<platform::SmoothSlider>("Row/Bar").Value(); }
    // Raising the event directly bypasses the button's interactable state, so a press on a
    // disabled button still reaches the panel, and the panel itself has to refuse the purchase.
    void Press() { Get<platform::UiButton>("Row/Button").onClick.Raise(); }
    int Level() { return Get<SaveableVariable>("Pump/Speed").Value(); }
};

TEST_F(VariableUpgradePanelTest, TheRowShowsTheValueTheNextPriceAndWhetherItCanBeBought) {
    struct Row {
        int value, coins;
        const char* cost;
        bool affordable;
        float bar;
    };
    // The bar shows value over maximum, so value 1 of 3 gives one third. The 200 and 199 coin rows
    // sit on either side of the price, and a million coins at value 3 still buy nothing.
    for (const Row& row : std::vector<Row>{{3, 1'000'000, "max", false, 1.0f},
                                           {1, 200, "200", true, 1.0f / 3.0f},
                                           {1, 199, "200", false, 1.0f / 3.0f},
                                           {0, 0, "100", false, 0.0f},
                                           {2, 5000, "400", true, 2.0f / 3.0f}}) {
        StartRow(row.value, row.coins);
        const std::string what =
            "value " + std::to_string(row.value) + ", " + std::to_string(row.coins) + " coins";
        EXPECT_EQ(Text("Value"), std::to_string(row.value)) << what;
        EXPECT_EQ(Text("Cost"), row.cost) << what;
        EXPECT_EQ(ButtonOn(), row.affordable) << what;
        EXPECT_EQ(ArrowOn(), row.affordable) << what;
        EXPECT_EQ(Panel().IsAffordable(), row.affordable) << what;
        EXPECT_FLOAT_EQ(Bar(), row.bar) << what;
    }
}

TEST_F(VariableUpgradePanelTest, OneMoreCoinMakesTheStepAffordableAtOnce) {
    // The first step costs 100, so 99 coins are one short. No frame runs between the coin changes
    // and the checks, in either direction.
    StartRow(0, 99);
    EXPECT_FALSE(ButtonOn());
    GameVariables::Instance()->AddCoins(1);
    EXPECT_TRUE(ButtonOn()) << "the coins event refreshes the button, not the next frame";
    EXPECT_TRUE(ArrowOn());
    GameVariables::Instance()->SetCoinsCount(99);
    EXPECT_FALSE(ButtonOn());
}

TEST_F(VariableUpgradePanelTest, OnePressBuysOneStepInOneStoreTransaction) {
    StartRow(0, 250);
    // Taken after start-up, so that only the commits caused by the presses are counted.
    const int flushesBefore = flushes;
    Press();
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(StoredInt("Pump_Speed"), 1);
    EXPECT_EQ(StoredInt("CoinsCount"), 150);
    EXPECT_EQ(flushes - flushesBefore, 1) << "the coins and the level land together";
    EXPECT_EQ(Text("Value"), "1");
    EXPECT_EQ(Text("Cost"), "200") << "the price moves on to the next entry";
    EXPECT_FALSE(ButtonOn()) << "150 coins do not buy the 200 step";
    EXPECT_FLOAT_EQ(Bar(), 1.0f / 3.0f);
    EXPECT_EQ(world.haptics().pulses(),
              (std::vector<platform::HapticPulse>{platform::HapticPulse::Success}));

    // The button is already off here, so this exercises the panel's own check of the price.
    Press();  // short by 50 coins
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(flushes - flushesBefore, 1) << "a step that cannot be paid writes nothing";
    // The count stays at the one pulse from the purchase, so a refused press on the row gives no
    // pulse of its own.
    EXPECT_EQ(world.haptics().pulses().size(), 1u);
}

TEST_F(VariableUpgradePanelTest, TheLastStepShowsMaxAndNothingMoreIsTaken) {
    // Value 2 is one step below the maximum and costs the third price, 400, which leaves 600 of
    // the 1000 coins.
    StartRow(2, 1000);
    Press();
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(Text("Cost"), "max");
    EXPECT_FALSE(ButtonOn());
    EXPECT_FALSE(ArrowOn());
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    // 600 coins would cover any entry in the list, so it is the maximum that stops this press and
    // not the balance.
    Press();
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Coins(), 600) << "a press at the maximum takes nothing";
}

TEST_F(VariableUpgradePanelTest, TheBarGlidesToTheNewValue) {
    StartRow(0, 1000);
    // This is the drawn slider, not the target that Bar() returns; the test needs both to see the
    // gap between them.
    auto& bar = Get<platform::UiSlider>("Row/Bar");
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    Press();
    EXPECT_FLOAT_EQ(Bar(), 1.0f / 3.0f);
    // The target is one third, about 0.333, so a value above 0 and below 0.2 after one frame shows
    // movement without a jump to the end.
    Frames(1);
    EXPECT_GT(bar.value(), 0.0f);
    EXPECT_LT(bar.value(), 0.2f) << "one frame closes a share of the gap";
    // Easing closes in on the target gradually, so the final check allows a small tolerance after
    // two seconds.
    Seconds(2.0f);
    EXPECT_NEAR(bar.value(), 1.0f / 3.0f, 1e-3f);
}

}  // namespace
}  // namespace gf::machines_test
