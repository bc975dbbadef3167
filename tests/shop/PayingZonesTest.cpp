// The paying zones, with real trigger physics: a player's body walks into a zone, stands in it and
// walks out again, while the zone takes coins and pays them into a machine's activator or the
// next-level bank.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/input/Haptics.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "production/MachineFixture.h"
#include "progression/MachineActivator2.h"
#include "shop/Money.h"
#include "shop/MoneyFactory.h"
#include "shop/NextLevelBank.h"
#include "shop/SpendMoneyArea.h"
#include "shop/SpendMoneyToBankArea.h"

namespace gf::machines_test {
namespace {

// Moves a body into a trigger box, steps the world and measures what the zone takes from the
// coins. The payment formula is first tested alone as a table; the scenes then put either a
// machine's activator or a bank behind the zone. StartShop and StartBank save the coins first and
// then go through StartWith, which makes a new world with GameVariables and the note factory ahead
// of the other objects and runs one frame. MakeWalker adds the body afterwards, and PaymentsWhile
// steps time and returns the payments it saw.
const Vec3 kInside(0.0f);
const Vec3 kOutside(20, 0, 0);

// The parts value is not handed to the code under test. It picks the function to call, 6 for the
// machine zone and 10 for the bank zone, and appears in the failure text.
struct PaymentCase {
    int price, paid, coins, parts, expected;
};

TEST(PaymentSizeTest, APaymentIsAShareOfThePriceRoundedUpAndCutToCoinsAndWhatIsMissing) {
    // A sixth of 1000 is 166.67, rounded up to 167. After five such steps 835 is paid and 165 is
    // missing, so the last one is smaller. With 133 coins left the coins are the limit, and a
    // price of 7 gives 2 because 7/6 rounds up.
    const std::vector<PaymentCase> cases = {
        {1000, 0, 5000, 6, 167},
        {1000, 835, 5000, 6, 165},
        {1000, 1000, 5000, 6, 0},
        {1000, 0, 300, 6, 167},
        {1000, 167, 133, 6, 133},
        {1000, 300, 0, 6, 0},
        {5, 0, 100, 6, 1},
        {5, 4, 100, 6, 1},
        {6, 0, 100, 6, 1},
        {7, 0, 100, 6, 2},
        {0, 0, 100, 6, 0},
        {25000, 0, 99999, 10, 2500},
        {25000, 24000, 99999, 10, 1000},
        {25001, 0, 99999, 10, 2501},
    };
    for (const PaymentCase& c : cases) {
        const int size = c.parts == 6 ? SpendMoneyArea::PaymentSize(c.price, c.paid, c.coins)
                                      : SpendMoneyToBankArea::PaymentSize(c.price, c.paid, c.coins);
        EXPECT_EQ(size, c.expected) << "price " << c.price << ", paid " << c.paid << ", coins "
                                    << c.coins << ", parts " << c.parts;
    }
}

// The box is 2 m wide and centred on its object, so it reaches 1 m from the origin: kInside is its
// centre and kOutside is far beyond it.
json ZoneObject(const std::string& name, json zone, json children = json::array()) {
    return {
        {"name", name},
        {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}, zone}},
        {"children", children}};
}

// Has to be registered under the name the factories give as their prefab, Money; the notes are
// made from it.
json MoneyTemplate() {
    return {{"name", "Money"},
            {"components", {{{"type", "CollectableItem"}, {"_size", 0.05}}, {{"type", "Money"}}}}};
}

class PayingZonesTest : public MachineTest {
  protected:
    // A machine "Pump" for sale at `cost` through "Shop/Activator" (saved as "ShopCurrentSum")
    // and its zone "Zone"; or, with a bank target, a bank "Bank" and its zone.
    void StartShop(int cost, int coins) {
        // Written before the world is rebuilt, because the new GameVariables takes its coins from
        // the store.
        saved.SetInt("CoinsCount", coins);
        json activator = {
            {"name", "Shop"},
            {"children",
             {{{"name", "Activator"},
               {"components",
                {{{"type", "MachineActivator2"}, {"_machine", "/Pump"}, {"_cost", cost}}}}}}}};
        json zone = ZoneObject("Zone",
                               {{"type", "SpendMoneyArea"},
                                {"_machineActivator", "/Shop/Activator"},
                                {"_takePoint", "/Zone/Take"},
                                {"_hightCurve", "linear"}},
                               {Point("Take", Vec3(0, 0, 3))});
        // The pump is open from the start, so it is for sale without another machine having to
        // unlock it.
        StartWith({MachineObject("Pump", "Machine", {{"_defaultOpen", true}}), activator, zone});
    }
    void StartBank(int target, int coins) {
        saved.SetInt("CoinsCount", coins);
        // Level iteration is off because this scene has no GameController to start a next level.
        json bank = {{"name", "Bank"},
                     {"components",
                      {{{"type", "NextLevelBank"},
                        {"_targetSum", target},
                        {"_isIterateLevel", false},
                        {"_cameraObject", "/Bank/View"}}}},
                     {"children", {{{"name", "View"}}}}};
        json zone = ZoneObject("Zone",
                               {{"type", "SpendMoneyToBankArea"},
                                {"_bank", "/Bank"},
                                {"_takePoint", "/Zone/Take"},
                                {"_hightCurve", "linear"}},
                               {Point("Take", Vec3(0, 0, 3))});
        StartWith({bank, zone});
    }
    void StartWith(json objects) {
        RestartWorld();
        json all = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
                    {{"name", "MoneyFactory"},
                     {"components", {{{"type", "MoneyFactory"}, {"_moneyPrefab", "Money"}}}}}};
        for (json& o : objects)
            all.push_back(std::move(o));
        Load({{"templates", {{"Money", MoneyTemplate()}}}, {"objects", all}});
        // Runs one frame so that the components have started before a test fetches them or adds a
        // walker.
        Frames(1);
    }

    // A body with a Player marker (its upgrade wiring is not needed here, so it never starts).
    platform::GameObject& MakeWalker(bool isPlayer, Vec3 at) {
        platform::GameObject* o = world.CreateObject(isPlayer ? "Player" : "Stranger");
        o->transform().SetPosition(at);
        o->AddComponent<platform::BoxCollider>();
        o->AddComponent<platform::Body>();
        if (isPlayer)
            o->AddComponent<Player>()->SetEnabled(false);
        return *o;
    }

    // The payments so far, read from the coins' drops, step by step.
    std::vector<int> PaymentsWhile(float seconds, std::vector<double>* times = nullptr) {
        std::vector<int> payments;
        int last = GameVariables::Instance()->CoinsCount();
        // Rounded to the nearest step, since cutting off the fraction could lose a frame when the
        // division lands just below a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            world.Step(kFrame);
            const int now = GameVariables::Instance()->CoinsCount();
            // Payments are read as differences: 5000 falling to 4833 is a payment of 167. Two
            // payments within one step would appear as one, and added coins as a negative entry,
            // so coins must be added between calls.
            if (now != last) {
                payments.push_back(last - now);
                if (times)
                    times->push_back(world.time().time());
            }
            last = now;
        }
        return payments;
    }
    int Coins() const { return GameVariables::Instance()->CoinsCount(); }
    // Counts the children of the object named MoneyFactory, so it may be called only while that
    // object exists. The test that replaces the factory asks the newer one directly instead.
    std::size_t Notes() const { return world.Find("MoneyFactory")->childCount(); }
};

TEST_F(PayingZonesTest, AMachineOfPrice1000IsPaidInSixStepsAfterTheStartDelayAndThenCreated) {
    StartShop(1000, 5000);
    auto& activator = Get<MachineActivator2>("Shop/Activator");
    platform::GameObject& player = MakeWalker(true, kOutside);
    // Lets the body settle outside the box, so that moving it in is a true entry.
    Frames(3);
    player.transform().SetPosition(kInside);

    std::vector<double> times;
    const double enteredAt = world.time().time();
    // Room for the whole purchase: 0.5 s of waiting and five gaps of 0.1 s end near 1.0 s.
    const std::vector<int> payments = PaymentsWhile(1.5f, &times);
    // Five payments of 167 make 835, and the sixth is the remaining 165, so the price is met
    // exactly.
    EXPECT_EQ(payments, (std::vector<int>{167, 167, 167, 167, 167, 165}));
    ASSERT_EQ(times.size(), 6u);
    EXPECT_GE(times[0] - enteredAt, 0.5 - 1e-4) << "the player stands 0.5 s before paying";
    // The extra 0.06 s covers the steps until the contact is noticed and the wait ends on a frame.
    EXPECT_LE(times[0] - enteredAt, 0.5 + 0.06);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-4) << "payment " << i;
        EXPECT_LE(times[i] - times[i - 1], 0.1 + kFrame + 0.02 + 1e-4) << "payment " << i;
    }
    EXPECT_TRUE(activator.IsTargetSumReached());
    EXPECT_EQ(activator.CurrentSum(), 1000);
    EXPECT_EQ(Coins(), 4000);
    // One medium pulse per payment, so the count matches the six payments.
    EXPECT_EQ(world.haptics().Count(platform::HapticPulse::Medium), 6u);
    EXPECT_EQ(StoredInt("ShopCurrentSum"), 1000);
    EXPECT_EQ(StoredInt("CoinsCount"), 4000);

    // The sum is complete at once, but the machine is built a little later, so time passes before
    // the check.
    Seconds(1.0f);
    EXPECT_TRUE(Get<Machine>("Pump").IsCreated());
    EXPECT_EQ(Coins(), 4000) << "a paid machine takes no more coins";
}

TEST_F(PayingZonesTest, APlayerShortOfCoinsPaysWhatItHasAndResumesAtOnceWithNewCoins) {
    StartShop(1000, 300);
    MakeWalker(true, kInside);
    // The share of 167 leaves 133 of the 300 coins, which is then paid in full. The rest of the
    // two seconds shows that an empty purse adds no further payments.
    EXPECT_EQ(PaymentsWhile(2.0f), (std::vector<int>{167, 133}));
    EXPECT_EQ(Coins(), 0);

    GameVariables::Instance()->AddCoins(1000);
    std::vector<double> times;
    const double addedAt = world.time().time();
    // Shorter than both the 0.5 s start delay and the 0.1 s gap, so exactly one payment fits, and
    // a restarted delay would give none.
    const std::vector<int> payments = PaymentsWhile(0.05f, &times);
    ASSERT_EQ(payments, (std::vector<int>{167})) << "the delay has passed already";
    EXPECT_LE(times[0] - addedAt, 0.05);
}

TEST_F(PayingZonesTest, OnlyThePlayerPaysAndSteppingOutRestartsTheDelay) {
    StartShop(1000, 5000);
    platform::GameObject& stranger = MakeWalker(false, kInside);
    // Twice the start delay, so a stranger accepted as a payer would have paid by now.
    EXPECT_TRUE(PaymentsWhile(1.0f).empty()) << "a body that is not the player pays nothing";
    stranger.transform().SetPosition(kOutside);

    platform::GameObject& player = MakeWalker(true, kInside);
    // The first payment falls just after 0.5 s and the next one about 0.1 s later, beyond the end
    // of this window.
    EXPECT_EQ(PaymentsWhile(0.6f).size(), 1u);
    player.transform().SetPosition(kOutside);
    // The exit must be noticed by the physics before the player returns; otherwise the stay would
    // count as unbroken.
    Frames(3);
    player.transform().SetPosition(kInside);
    EXPECT_TRUE(PaymentsWhile(0.4f).empty()) << "back in, the player waits 0.5 s again";
    // 0.4 s and 0.2 s together pass the new delay of 0.5 s, with room for a single payment.
    EXPECT_EQ(PaymentsWhile(0.2f).size(), 1u);
}

TEST_F(PayingZonesTest, EveryPaymentFliesOneNoteOfValueZeroThatIsDestroyedWhenItLands) {
    // A sixth of 5 is below 1 and rounds up to 1, so the machine is paid in five steps.
    StartShop(5, 100);
    MakeWalker(true, kInside);
    Seconds(0.5f);
    // The start delay is not over yet, so no note may have left.
    ASSERT_EQ(Notes(), 0u);
    std::vector<int> payments;
    std::size_t mostNotes = 0;
    for (int i = 0; i < 90; ++i) {
        const int before = Coins();
        world.Step(kFrame);
        if (Coins() != before) {
            payments.push_back(before - Coins());
            // The coins drop at the payment, when the note has only just left.
            platform::GameObject& note = world.Find("MoneyFactory")->child(Notes() - 1);
            // The coins have already moved at the payment, so the note is for show; a value on it
            // could be counted a second time.
            EXPECT_EQ(note.GetComponent<Money>()->Cost(), 0);
        }
        // Keeps the highest number seen, because notes come and go between steps.
        mostNotes = std::max(mostNotes, Notes());
    }
    EXPECT_EQ(payments, (std::vector<int>{1, 1, 1, 1, 1})) << "5 is paid in five steps of 1";
    // Payments follow one another faster than a note flies, so a second note leaves before the
    // first has landed.
    EXPECT_GE(mostNotes, 2u) << "notes fly side by side";
    Seconds(1.0f);
    EXPECT_EQ(Notes(), 0u) << "every note is gone once it has landed";
}

TEST_F(PayingZonesTest, ANoteThatGoesWithItsReplacedFactoryOnTheWayEndsItsFlight) {
    StartShop(1000, 5000);
    MakeWalker(true, kInside);
    // Waits for the first note instead of a fixed time, so the factory is replaced while a flight
    // is certain to be running.
    while (Notes() == 0)
        Frames(1);
    Frames(2);  // on its way

    // A newer factory replaces the old one, which goes with every note under it.
    Load({{"objects",
           {{{"name", "NewerFactory"},
             {"components", {{{"type", "MoneyFactory"}, {"_moneyPrefab", "Money"}}}}}}}});
    // The old factory can no longer be found straight after the load, before another frame has
    // run.
    ASSERT_EQ(world.Find("MoneyFactory"), nullptr);
    // The steps run on past the loss of the first note, so its flight has to notice that the
    // object is gone while new payments draw notes from the newer factory.
    const std::vector<int> payments = PaymentsWhile(1.0f);
    EXPECT_FALSE(payments.empty()) << "the zone goes on taking payments";
    Seconds(1.0f);
    EXPECT_EQ(world.Find("NewerFactory")->childCount(), 0u) << "the newer notes landed";
}

TEST_F(PayingZonesTest, TheBankTakesATenthOfItsTargetFromTheFirstStepTenTimesInAll) {
    // 5000 coins more than the target, so the target ends the payments and not the purse.
    StartBank(25000, 30000);
    auto& bank = Get<NextLevelBank>("Bank");
    MakeWalker(true, kInside);
    std::vector<double> times;
    const double enteredAt = world.time().time();
    const std::vector<int> payments = PaymentsWhile(2.0f, &times);
    // A tenth of 25000 is 2500 without rounding, so the ten payments are equal and none is cut.
    EXPECT_EQ(payments, std::vector<int>(10, 2500));
    ASSERT_FALSE(times.empty());
    // Allows two frames for the contact to be noticed; a start delay like the machine zone's 0.5 s
    // would fail here.
    EXPECT_LE(times[0] - enteredAt, 2 * kFrame + 1e-4) << "no start delay at the bank";
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-4) << "payment " << i;
    EXPECT_TRUE(bank.IsTargetSumReached());
    EXPECT_EQ(Coins(), 5000);
}

}  // namespace
}  // namespace gf::machines_test
