// Buying machines: the activator that collects partial payments and keeps them across restarts,
// its viewer, the buy-by-tap station with its long-press rule, and the machine groups.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiText.h"
#include "production/MachineFixture.h"
#include "progression/MachineActivator.h"
#include "progression/MachineActivator2.h"
#include "progression/MachineActivator2Viewer.h"

namespace gf::machines_test {
namespace {

// "Pump" for sale at `cost` through "<parent>/Activator", shown by "<parent>/Activator/Viewer"
// with a 0.5 s count-down into "<parent>/Activator/Viewer/Text".
json ActivatorObjects(const std::string& machine, const std::string& parent, int cost) {
    // The viewer finds its activator through "..", so it has to stay a direct child of it.
    json viewer = {{"name", "Viewer"},
                   {"components",
                    {{{"type", "MachineActivator2Viewer"},
                      {"_machine", ".."},
                      {"_costTextField", "./Text"},
                      {"_refreshTextDuration", 0.5}}}},
                   {"children", {{{"name", "Text"}, {"components", {{{"type", "UiText"}}}}}}}};
    // The parent's name is more than a place in the tree: the paid sum is saved under it, as
    // "ShopCurrentSum" for the parent "Shop".
    return {{"name", parent},
            {"children",
             {{{"name", "Activator"},
               {"components",
                {{{"type", "MachineActivator2"}, {"_machine", "/" + machine}, {"_cost", cost}}}},
               {"children", {viewer}}}}}};
}

class MachineActivatorsTest : public MachineTest {
  protected:
    // Saved values are left alone, so a second call within one test acts as a restart of the game,
    // and a test can store a sum before the first call.
    void StartShop(int cost, const std::string& parent = "Shop") {
        StartGame({MachineObject("Pump", "Machine", {{"_defaultOpen", true}}),
                   ActivatorObjects("Pump", parent, cost)});
    }
    // The activator is looked up on each call, so after a second StartShop the tests reach the one
    // in the restarted scene.
    MachineActivator2& Activator(const std::string& parent = "Shop") {
        return Get<MachineActivator2>(parent + "/Activator");
    }
    std::string Text(const std::string& parent = "Shop") {
        return Get<platform::UiText>(parent + "/Activator/Viewer/Text").text();
    }
    bool Created() { return Get<Machine>("Pump").IsCreated(); }
};

TEST_F(MachineActivatorsTest, APartlyPaidMachineStaysPartlyPaidAcrossARestartAndIsCreatedWhenPaid) {
    StartShop(1000);
    Frames(1);
    // Three payments of 100 add up to 300, and the sum is stored as it is paid, without any call
    // to save it.
    for (int i = 0; i < 3; ++i)
        Activator().AddMoney(100);
    EXPECT_EQ(StoredInt("ShopCurrentSum"), 300);

    StartShop(1000);  // a restarted game
    std::vector<int> reported;
    Frames(1);
    EXPECT_EQ(Activator().CurrentSum(), 300);
    EXPECT_FALSE(Activator().IsTargetSumReached());
    // This is just past the 0.5 s count-down, so the text has reached its final value, 1000 - 300
    // = 700.
    Seconds(0.55f);
    EXPECT_EQ(Text(), "$700") << "the viewer settles on what is missing";

    // The event carries the new total, not the payment: paying 700 on top of 300 reports 1000.
    Activator().CurrentSumChangedEvent.Subscribe([&](int sum) { reported.push_back(sum); });
    Activator().AddMoney(700);
    EXPECT_EQ(reported, (std::vector<int>{1000}));
    EXPECT_TRUE(Activator().IsTargetSumReached());
    // The two waits add up to 0.65 s and 0.75 s, one on each side of the 0.7 s delay.
    Seconds(0.65f);
    EXPECT_FALSE(Created()) << "the machine waits 0.7 s after the last payment";
    Seconds(0.1f);
    EXPECT_TRUE(Created());
}

TEST_F(MachineActivatorsTest, APaymentIsCutToWhatIsMissing) {
    struct Row {
        int cost, before, payment, after;
    };
    // 800 + 500 stops at the cost of 1000, a negative payment changes nothing, 999 stays one
    // short, and a fully paid machine takes no more.
    for (const Row& row : std::vector<Row>{{1000, 800, 500, 1000},
                                           {1000, 800, -50, 800},
                                           {1000, 0, 999, 999},
                                           {1000, 1000, 300, 1000}}) {
        saved.DeleteAll();
        // The sum already paid comes from the saved value, which has to be there before the game
        // starts.
        saved.SetInt("ShopCurrentSum", row.before);
        StartShop(row.cost);
        Frames(1);
        Activator().AddMoney(row.payment);
        EXPECT_EQ(Activator().CurrentSum(), row.after) << row.before << " + " << row.payment;
        EXPECT_EQ(StoredInt("ShopCurrentSum"), row.after);
    }
}

TEST_F(MachineActivatorsTest, TheTargetIsReachedOnceAndTheMachineIsCreatedOnce) {
    StartShop(1000);
    Frames(1);
    int reached = 0;
    int created = 0;
    Activator().TargetSumReachedEvent.Subscribe([&] { ++reached; });
    Count(Get<Machine>("Pump").CreateMachineEvent, created);
    Activator().AddMoney(1000);
    // Neither an empty payment nor a further 50 after the full price may announce the target again
    // or create the machine a second time.
    Activator().AddMoney(0);
    Activator().AddMoney(50);
    // The wait goes well past the 0.7 s creation delay, so a second creation would have time to
    // show up in the count.
    Seconds(2.0f);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(created, 1);
}

TEST_F(MachineActivatorsTest, ASavedSumCompletesThePurchaseWhenTheGameStarts) {
    struct Row {
        int cost, saved;
        bool reached;
        int sum;
    };
    // Price 0 is complete at once; a sum saved under a higher price still buys the machine.
    for (const Row& row : std::vector<Row>{{0, 0, true, 0},
                                           {500, 500, true, 500},
                                           {500, 900, true, 500},
                                           {500, -20, false, 0},
                                           {500, 499, false, 499}}) {
        saved.DeleteAll();
        saved.SetInt("ShopCurrentSum", row.saved);
        StartShop(row.cost);
        Frames(1);
        // A saved sum is brought into the range from 0 to the cost: 900 becomes 500 and -20
        // becomes 0, while 499 is kept and stays one short.
        EXPECT_EQ(Activator().IsTargetSumReached(), row.reached) << row.cost << "/" << row.saved;
        EXPECT_EQ(Activator().CurrentSum(), row.sum);
        // A purchase completed by the saved sum keeps the same delay as a paid one: nothing is
        // created after 0.6 s, and the machine is there after 0.75 s.
        Seconds(0.6f);
        EXPECT_FALSE(Created());
        Seconds(0.15f);
        EXPECT_EQ(Created(), row.reached) << row.cost << "/" << row.saved;
    }
}

TEST_F(MachineActivatorsTest, TwoActivatorsWhoseParentsShareANameShareOneSavedSum) {
    StartShop(1000, "Twin");
    Frames(1);
    Activator("Twin").AddMoney(400);
    // The second scene sells another machine, under "RoomB/Twin" instead of "Twin". Only the
    // parent's own name goes into the save key, not its path or the machine, so the 400 paid for
    // Pump counts for Fan.
    StartGame({MachineObject("Pump", "Machine", {{"_defaultOpen", true}}),
               MachineObject("Fan", "Machine", {{"_defaultOpen", true}}),
               {{"name", "RoomB"}, {"children", {ActivatorObjects("Fan", "Twin", 1000)}}}});
    Frames(1);
    EXPECT_EQ(Get<MachineActivator2>("RoomB/Twin/Activator").CurrentSum(), 400);
}

TEST_F(MachineActivatorsTest, TheViewerShowsTheMissingAmountAndWritesOnlyWhenTheNumberChanges) {
    // Amounts in the thousands are shortened, 2500 to "$2.5k", while 500 further down is written
    // in full.
    StartShop(2500);
    Frames(1);
    EXPECT_EQ(Text(), "$2.5k");
    auto& text = Get<platform::UiText>("Shop/Activator/Viewer/Text");
    // This marker text stands in for the number, so any write by the viewer would replace it and
    // be noticed.
    text.SetText("untouched");
    Activator().AddMoney(0);
    Seconds(0.6f);
    EXPECT_EQ(text.text(), "untouched") << "the same number is not written again";

    Activator().AddMoney(2000);
    // One frame into the 0.5 s count-down from 2500 to 500 the text must still be on its way.
    Frames(1);
    EXPECT_NE(Text(), "$500") << "the text counts down";
    Seconds(0.6f);
    EXPECT_EQ(Text(), "$500");
}

// A tap station "Tap" (a 2 m box in front of the camera) selling "Pump" for 100.
class TapToBuyTest : public MachineActivatorsTest {
  protected:
    // The coins are saved before the game starts, so it begins with exactly this amount.
    void StartTap(int coins) {
        saved.SetInt("CoinsCount", coins);
        json tap = {{"name", "Tap"},
                    {"components",
                     {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}},
                      {{"type", "MachineActivator"},
                       {"_machineSlot", "/Pump"},
                       {"_cost", 100},
                       {"_costTextField", "./Text"},
                       {"_activeState", "./On"},
                       {"_deactiveState", "./Off"}}}},
                    {"children",
                     {{{"name", "Text"}, {"components", {{{"type", "UiText"}}}}},
                      {{"name", "On"}},
                      {{"name", "Off"}}}}};
        json camera = {
            {"name", "Camera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}};
        StartGame({MachineObject("Pump", "Machine", {{"_defaultOpen", true}}), tap, camera});
        // The length of a press is measured on the wall clock, which the test moves by hand, so
        // running frames does not lengthen a press.
        world.time().SetWallClock([this] { return _wall; });
        Frames(1);
    }
    // Presses the middle of the screen for `seconds` of wall-clock time.
    void Tap(double seconds) {
        const platform::Vec2 middle = world.screenSize() * 0.5f;
        world.input().PointerDown(middle);
        // The frame between press and release lets the station see the press before the clock
        // moves on.
        Frames(1);
        // The system clock counts in whole ticks, so fractional seconds need an explicit cast.
        _wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
        world.input().PointerUp(middle);
        Frames(1);
    }
    std::chrono::system_clock::time_point _wall{std::chrono::seconds(1'000'000)};
};

TEST_F(TapToBuyTest, AShortTapWhileAffordableBuysAndEverythingElseFails) {
    struct Row {
        int coins;
        double held;
        bool bought;
        int coinsAfter;
        platform::HapticPulse pulse;
        // When this is true the row's pulse is not compared, so the value given there has no
        // meaning.
        bool feltNothing;
    };
    using P = platform::HapticPulse;
    // The price is 100, so 100 coins are just enough and 99 are one short. A press of 0.5 s still
    // counts as a tap and one of 0.6 s does not; it costs nothing, although 150 coins would do.
    for (const Row& row : std::vector<Row>{{150, 0.2, true, 50, P::Success, false},
                                           {100, 0.5, true, 0, P::Success, false},
                                           {150, 0.6, false, 150, P::Success, true},
                                           {99, 0.2, false, 99, P::Failure, false}}) {
        saved.DeleteAll();
        StartTap(row.coins);
        EXPECT_EQ(Shown("Tap/On"), row.coins >= 100);
        EXPECT_EQ(Shown("Tap/Off"), row.coins < 100);
        // This station writes the bare price, without the dollar sign that the viewer puts before
        // its amount.
        EXPECT_EQ(Get<platform::UiText>("Tap/Text").text(), "100");
        Tap(row.held);
        const std::string what = std::to_string(row.coins) + " coins, " + std::to_string(row.held);
        EXPECT_EQ(Created(), row.bought) << what;
        EXPECT_EQ(GameVariables::Instance()->CoinsCount(), row.coinsAfter) << what;
        // The saved coins have to match the ones in play, whether the purchase went through or
        // not.
        EXPECT_EQ(StoredInt("CoinsCount"), row.coinsAfter) << what;
        const auto& pulses = world.haptics().pulses();
        if (row.feltNothing)
            EXPECT_TRUE(pulses.empty()) << what << ": a long press is no tap";
        else
            EXPECT_EQ(pulses, (std::vector<P>{row.pulse})) << what;
    }
}

TEST_F(TapToBuyTest, TheLookFollowsTheCoins) {
    StartTap(50);
    EXPECT_FALSE(Get<MachineActivator>("Tap").IsActive());
    // 50 + 50 reaches the price exactly. No frame runs before the checks, so the station has to
    // react to the coin change itself.
    GameVariables::Instance()->AddCoins(50);
    EXPECT_TRUE(Get<MachineActivator>("Tap").IsActive());
    EXPECT_TRUE(Shown("Tap/On"));
    EXPECT_FALSE(Shown("Tap/Off"));
}

TEST_F(MachineActivatorsTest, TheGroupsOfALevelAreShownWhenItStarts) {
    const std::vector<std::string> groups = {"Base", "Print", "Dye", "Hanger", "Cashes"};
    json objects = json::array();
    json fields = {{"type", "MachinesGroupsActivator"}};
    for (const std::string& g : groups) {
        objects.push_back({{"name", g}, {"active", false}});
        std::string field = "_" + g;
        // The field names start in lower case after the underscore, so "_Base" becomes "_base".
        // The arithmetic relies on each group name starting with a capital letter from A to Z.
        field[1] = static_cast<char>(field[1] - 'A' + 'a');
        fields[field] = "/" + g;
    }
    objects.push_back({{"name", "Groups"}, {"components", {fields}}});
    StartGame(objects);
    // Starting the game alone shows nothing; the groups appear with the first frame.
    for (const std::string& g : groups)
        EXPECT_FALSE(Shown(g)) << g;
    Frames(1);
    for (const std::string& g : groups)
        EXPECT_TRUE(Shown(g)) << g;
}

}  // namespace
}  // namespace gf::machines_test
