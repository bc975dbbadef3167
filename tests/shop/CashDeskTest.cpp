// The cash desk: the dispatcher's choice of desk, the queue's places and facing, sales by the
// player in the worker zone and by a hired cashier, a full money stack, the money flying from
// the take-money zone to the player's coins, and the pile of notes the counter shows meanwhile.
// Zones work with real trigger physics: the player's body is warped in and out of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Interpolation.h"
#include "shop/CashAssistant.h"
#include "shop/CashDeskMoneyPile.h"
#include "shop/ShopFixture.h"
#include "shop/TakeMoneyArea.h"

namespace gf::test {
namespace {

using K = ClothesType;

// Adds the geometry and queue checks that the desk tests below share. They read only the public
// state of customers and desks, so they can be called between any two frames without changing the
// scene.
class CashDeskTest : public ShopSceneTest {
  protected:
    // The angle, across the floor, between where the customer faces and the way to `point`.
    static float FacingError(const ShopClient& client, const Vec3& point) {
        // A customer's forward is its local +Z, turned by its rotation.
        Vec3 forward = client.transform().rotation() * Vec3(0, 0, 1);
        Vec3 to = point - client.transform().position();
        // Height is dropped from both vectors, so a point above or below the customer's pivot does
        // not add to the angle. A point straight above it would leave a zero vector that cannot be
        // normalized, so pass points that lie some way off across the floor.
        forward.y = to.y = 0.0f;
        // Facing (0, 0, 1) with the point at (1, 0, 1) from the customer gives a dot product of
        // about 0.707 and so 45 degrees. The clamp is needed because rounding can push the dot
        // product of two unit vectors just past 1, where acos returns NaN.
        return glm::degrees(std::acos(
            std::clamp(glm::dot(glm::normalize(forward), glm::normalize(to)), -1.0f, 1.0f)));
    }
    // Gives the place the customer was told to walk to, not where it is now, so a test can check
    // an assigned place without waiting for the walk.
    static Vec3 Destination(const ShopClient& client) {
        return client.gameObject().GetComponent<platform::NavAgent>()->destination();
    }
    // True for an empty queue as well, so callers queue their customers first and check the count
    // where it matters.
    bool AllWaiting(const CashMachine& cash) {
        for (const ShopClient* c : cash.Clients())
            if (!c->IsWait())
                return false;
        return true;
    }
};

struct DispatchRow {
    const char* name;
    bool firstCreated;
    // Customers already queued before the choice is made. Queueing 1 and 0 leaves 2 and 3 places
    // free, so the second desk wins.
    int firstQueued, secondQueued;  // of three places each
    // When this is false the test stops after checking it, and the value of chosen is not read.
    bool hasFreeSlot;
    int chosen;  // the desk the next customer joins
};

class DispatcherTest : public CashDeskTest, public ::testing::WithParamInterface<DispatchRow> {};

TEST_P(DispatcherTest, TheBuiltDeskWithTheMostFreePlacesTakesTheNextCustomerTheEarlierOnATie) {
    const DispatchRow& row = GetParam();
    LoadShopScene({.desks = {CashDesk{.created = row.firstCreated}, CashDesk{}}});
    // The desks are filled directly rather than through the dispatcher, so the starting state does
    // not depend on the choice being tested.
    for (int i = 0; i < row.firstQueued; ++i)
        Cash(0).AddClient(MakeCustomer(Entrance(i)));
    // Entrances 0 to 2 may be taken by the first desk's customers, so these start at 3 and nobody
    // is created on top of another.
    for (int i = 0; i < row.secondQueued; ++i)
        Cash(1).AddClient(MakeCustomer(Entrance(1 * 3 + i)));

    EXPECT_EQ(Queue().HasFreeSlot(), row.hasFreeSlot);
    if (!row.hasFreeSlot)
        return;
    ShopClient& next = MakeCustomer(kSpawn0);
    // Counts are taken after the new customer exists but before it is dispatched, so the
    // differences show what AddClient on the dispatcher did and nothing else.
    const int before0 = Cash(0).ClientsCount();
    const int before1 = Cash(1).ClientsCount();
    Queue().AddClient(next);
    EXPECT_EQ(Cash(0).ClientsCount() - before0, row.chosen == 0 ? 1 : 0);
    EXPECT_EQ(Cash(1).ClientsCount() - before1, row.chosen == 1 ? 1 : 0);
    // Calling back() on an empty list is undefined, so an empty desk has to end the test here.
    ASSERT_FALSE(Cash(row.chosen).Clients().empty());
    EXPECT_EQ(Cash(row.chosen).Clients().back(), &next);
    // Places are numbered from 0 at the front, so the number queued before is also the index of
    // the first free place: with two already at desk 0, the newcomer heads for place 2.
    EXPECT_TRUE(Close(Destination(next),
                      WaitPointAt(row.chosen, row.chosen == 0 ? row.firstQueued : row.secondQueued),
                      0.05f))
        << "it walks to the first free place of that desk";
}

// The rows cover more room on either side, a tie, a full desk and an unbuilt desk. In the last row
// the unbuilt desk has three places free and the built one none, and the dispatcher must still
// report no room. The lambda turns the row's name into the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Desks, DispatcherTest,
    ::testing::Values(DispatchRow{"TwoAndThreeFree", true, 1, 0, true, 1},
                      DispatchRow{"ThreeAndThreeFree", true, 0, 0, true, 0},
                      DispatchRow{"ThreeAndTwoFree", true, 0, 1, true, 0},
                      DispatchRow{"OneAndNoneFree", true, 2, 3, true, 0},
                      DispatchRow{"BothFull", true, 3, 3, false, 0},
                      DispatchRow{"UnbuiltDeskWithRoomIsPassedOver", false, 0, 1, true, 1},
                      DispatchRow{"UnbuiltDeskWithRoomAndAFullOne", false, 0, 3, false, 1}),
    [](const ::testing::TestParamInfo<DispatchRow>& info) { return std::string(info.param.name); });

TEST_F(CashDeskTest, JoiningCustomersTakeTheNextPlaceFacingTheWorkerEvenAtTheBack) {
    LoadShopScene();
    std::vector<ShopClient*> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(&MakeCustomer(kSpawn0 + Vec3(static_cast<float>(i), 0, 0)));
        Cash().AddClient(*clients.back());
        // The desk has three places, so the free count goes 2, 1, 0. It falls on joining, long
        // before the customer has walked up.
        EXPECT_EQ(Cash().FreeSlotsCount(), 2 - i);
        EXPECT_TRUE(Close(Destination(*clients.back()), WaitPointAt(0, i), 0.05f))
            << "customer " << i;
    }
    ASSERT_TRUE(RunUntil([&] { return AllWaiting(Cash()); }, 20.0f));
    for (int i = 0; i < 3; ++i) {
        // The tolerance is wider than the one for the destination, because an agent stops near its
        // goal rather than exactly on it.
        EXPECT_LT(glm::distance(clients[i]->transform().position(), WaitPointAt(0, i)), 0.4f);
        // Newcomers look at the worker from whichever place they get. This differs from the facing
        // after the queue has moved up, where those behind the first look at the place ahead.
        EXPECT_LT(FacingError(*clients[i], WorkerAt(0)), 10.0f) << "customer " << i;
    }
}

TEST_F(CashDeskTest, ThePlayerSellsToEachFrontCustomerATenthOfASecondAfterItStandsStill) {
    LoadShopScene();
    // The three kinds have different prices, and not in rising order, so the costs collected below
    // also prove the order of the sales.
    const K kinds[] = {K::WATCH, K::CAMERA, K::GAMEPAD};
    std::vector<ShopClient*> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(&MakeCustomer(Entrance(i), true, kinds[i]));
        Cash().AddClient(*clients.back());
    }
    ASSERT_TRUE(RunUntil([&] { return AllWaiting(Cash()); }, 20.0f));
    // One second is many times the serving delay, so a desk that sold without a worker would have
    // been caught by now.
    Seconds(1.0f);
    EXPECT_EQ(Cash().MoneyCount(), 0) << "nobody serves before the player comes";
    EXPECT_FALSE(Cash().IsWork());

    WarpPlayer(WorkerAt(0));
    std::vector<int> costs;
    for (int sale = 0; sale < 3; ++sale) {
        SCOPED_TRACE("sale " + std::to_string(sale));
        // The front customer is remembered before the sale, because the sale takes it out of the
        // queue.
        ShopClient* front = Cash().Clients().front();
        // The front customer stands still from some frame on; the sale follows 0.1 s later.
        double stillSince = front->IsWait() ? world.time().time() : -1.0;
        // The limit on the world's clock ends the loop if a sale does not come; the assertion
        // after it then reports the failure instead of the test hanging.
        while (Cash().MoneyCount() == sale && world.time().time() < 30.0) {
            world.Step(kFrame);
            if (front->IsWait() && stillSince < 0.0)
                stillSince = world.time().time();
            if (!front->IsWait())
                stillSince = -1.0;
        }
        ASSERT_EQ(Cash().MoneyCount(), sale + 1);
        EXPECT_EQ(Cash().CashWorker(), static_cast<ICashWorker*>(&ThePlayer()));
        // Waiting since the sale began when the player arrived, else since the customer stopped.
        if (sale > 0) {
            // The sale may not come before the delay has passed. It may come up to two frames
            // late, since both the stop and the sale are noticed only at frame ends.
            const double served = world.time().time() - stillSince;
            EXPECT_GE(served, Player::ByeTime - 1e-4);
            EXPECT_LE(served, Player::ByeTime + 2 * kFrame + 1e-4);
        }
        EXPECT_EQ(Cash().ClientsCount(), 2 - sale);
        for (const ShopClient* waiting : Cash().Clients())
            EXPECT_FALSE(waiting->IsWait()) << "everyone is sent up again";
        // With the first customer gone the list has shifted by one, so index i now stands for the
        // place one nearer the desk than that customer had before.
        for (std::size_t i = 0; i < Cash().Clients().size(); ++i) {
            EXPECT_TRUE(Close(Destination(*Cash().Clients()[i]),
                              WaitPointAt(0, static_cast<int>(i)), 0.05f));
        }
        // The stack's iteration starts at the note added last, so begin() is the money from the
        // sale just made. Were it the oldest note, the list of costs would read 100 three times.
        CollectableItem* top =
            Cash().moneyStack->Items().Count() > 0 ? *Cash().moneyStack->Items().begin() : nullptr;
        ASSERT_NE(top, nullptr);
        costs.push_back(top->gameObject().GetComponent<Money>()->Cost());
    }
    // Watch, camera and gamepad in queue order: each customer paid the price of its own device.
    EXPECT_EQ(costs, (std::vector<int>{100, 4000, 500}));
}

TEST_F(CashDeskTest, AfterTheQueueMovesUpEveryCustomerButTheFirstFacesThePlaceAhead) {
    LoadShopScene();
    std::vector<ShopClient*> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(&MakeCustomer(Entrance(i)));
        Cash().AddClient(*clients.back());
    }
    ASSERT_TRUE(RunUntil([&] { return AllWaiting(Cash()); }, 20.0f));
    WarpPlayer(WorkerAt(0));
    // Stopping at the first sale matters: the next customer still has to walk up and stand still,
    // which leaves time to take the player away before a second sale.
    ASSERT_TRUE(RunUntil([&] { return Cash().MoneyCount() == 1; }, 2.0f));
    WarpPlayer(kAway);  // no more sales
    // The sale cleared the waiting state of those left in the queue, so this waits for them to
    // arrive and turn again instead of passing at once.
    ASSERT_TRUE(RunUntil([&] { return AllWaiting(Cash()); }, 10.0f));
    ASSERT_EQ(Cash().ClientsCount(), 2);
    EXPECT_EQ(Cash().Clients()[0], clients[1]);
    EXPECT_LT(FacingError(*clients[1], WorkerAt(0)), 10.0f);
    // The customer now in second place looks at the front place, where clients[1] stands, and not
    // at the worker.
    EXPECT_LT(FacingError(*clients[2], WaitPointAt(0, 0)), 10.0f);
    Seconds(1.0f);
    EXPECT_EQ(Cash().MoneyCount(), 1) << "the player left the worker zone";
}

TEST_F(CashDeskTest, AFullMoneyStackStopsSalesAndTakingOneNoteLetsExactlyOneMoreHappen) {
    LoadShopScene();
    // Six notes are this desk's limit, so it starts full before anyone can be served.
    FillMoney(0, 6);
    for (int i = 0; i < 3; ++i)
        Cash().AddClient(MakeCustomer(Entrance(i)));
    WarpPlayer(WorkerAt(0));
    // Five seconds give the queue time to arrive and be served, and the same span is enough for a
    // sale below once there is room. That makes the missing sale here the result of the full stack
    // and not of a short wait.
    Seconds(5.0f);
    EXPECT_TRUE(Cash().IsFool());
    EXPECT_FALSE(Cash().IsWork());
    EXPECT_EQ(Cash().ClientsCount(), 3);

    CollectableItem* note = nullptr;
    ASSERT_TRUE(Cash().moneyStack->TryExtract(note));
    // Taking the note off the stack does not remove its object, and nobody collects this one, so
    // the test destroys it itself.
    note->gameObject().GetComponent<Money>()->Destroy();
    Seconds(5.0f);
    // Five notes and one sale make six again, which stops the desk: one customer leaves and two
    // stay.
    EXPECT_EQ(Cash().ClientsCount(), 2);
    EXPECT_EQ(Cash().MoneyCount(), 6);
}

// The pile's note models that are shown, with where they are in the pile's space.
std::vector<Vec3> ShownPileNotes(const CashDeskMoneyPile& pile) {
    // Goes over all the notes the pile has made and skips the hidden ones. The result keeps the
    // pile's own numbering, which the layer check relies on.
    std::vector<Vec3> out;
    for (int i = 0; i < pile.MadeNotes(); ++i) {
        if (pile.Note(i).activeSelf())
            out.push_back(pile.Note(i).transform().localPosition());
    }
    return out;
}

TEST_F(CashDeskTest, EverySaleLaysFourNotesOnTheCounterInLayersOfAGridUntilThePileIsFull) {
    LoadShopScene({.desks = {CashDesk{.pile = true}}});
    // The money limit is set above the four sales, so the cap on the pile's notes is met first and
    // selling goes on past it.
    Cash().SetMaxMoneyCount(10);
    const CashDeskMoneyPile& pile = *world.Find("Cash0/Pile")->GetComponent<CashDeskMoneyPile>();
    EXPECT_TRUE(ShownPileNotes(pile).empty()) << "an empty desk shows no money";
    for (int i = 0; i < 4; ++i)
        Cash().AddClient(MakeCustomer(Entrance(i)));
    WarpPlayer(WorkerAt(0));

    for (int sales = 1; sales <= 4; ++sales) {
        SCOPED_TRACE(std::to_string(sales) + " sales");
        ASSERT_TRUE(RunUntil([&] { return Cash().MoneyCount() == sales; }, 20.0f));
        Seconds(0.3f);  // the new notes have dropped onto the pile
        const std::vector<Vec3> notes = ShownPileNotes(pile);
        // Gives 4, 8, 12 and 12: the third sale fills the pile and the fourth adds money to the
        // stack without adding a note to the pile.
        ASSERT_EQ(static_cast<int>(notes.size()), std::min(4 * sales, 12));
        EXPECT_EQ(pile.ShownNotes(), static_cast<int>(notes.size()));
        // A 2 × 2 grid 0.3 by 0.6 apart: the first layer on the counter, each next one on top.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // Places lie at plus and minus 0.15 in x and plus and minus 0.3 in z, centred on the
            // pile's origin, which gives the spacing of 0.3 by 0.6.
            EXPECT_NEAR(std::abs(notes[i].x), 0.15f, 1e-4f) << "note " << i;
            EXPECT_NEAR(std::abs(notes[i].z), 0.3f, 1e-4f) << "note " << i;
            // The integer division turns a note's number into its layer: notes 0 to 3 lie at 0,
            // notes 4 to 7 at 0.07 and notes 8 to 11 at 0.14.
            EXPECT_NEAR(notes[i].y, 0.07f * static_cast<float>(i / 4), 1e-4f) << "note " << i;
            // The checks above would also pass for two notes on one corner of the same layer. This
            // pairwise distance catches that, and 0.06 is just under the layer height, so a note
            // right above another still passes.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(glm::distance(notes[i], notes[j]), 0.06f) << i << " lies on " << j;
        }
        // The stack still holds the real money while the pile stands in for it on screen. Both the
        // flag and the activity of the object's first child are checked, so the two cannot
        // disagree.
        for (CollectableItem* item : Cash().moneyStack->Items()) {
            const Money& money = *item->gameObject().GetComponent<Money>();
            EXPECT_FALSE(money.ModelShown()) << "the pile shows the waiting money";
            EXPECT_FALSE(item->gameObject().child(0).activeSelf());
        }
    }
}

TEST_F(CashDeskTest, ANewNoteDropsOntoThePileAndCollectedMoneyFliesShownAsThePileEmpties) {
    LoadShopScene({.desks = {CashDesk{.pile = true}}});
    const CashDeskMoneyPile& pile = *world.Find("Cash0/Pile")->GetComponent<CashDeskMoneyPile>();
    FillMoney(0, 1);
    // The pile gets one frame to show the new money. The height read after it is then close to the
    // start of the drop.
    Frames(1);
    const float resting = pile.RestingPosition(0).y;
    const float first = pile.Note(0).transform().localPosition().y;
    Seconds(0.1f);
    const float midway = pile.Note(0).transform().localPosition().y;
    EXPECT_GT(first, resting + 0.3f) << "it starts from above";
    EXPECT_LT(midway, first);
    EXPECT_GT(midway, resting);
    // About 0.3 s after the money was added the drop must be over, with the note exactly at rest.
    Seconds(0.2f);
    EXPECT_NEAR(pile.Note(0).transform().localPosition().y, resting, 1e-4f);

    FillMoney(0, 2);
    Frames(1);
    // Three notes of money at four pile notes each give the full 12, the starting point for the
    // countdown below.
    ASSERT_EQ(pile.ShownNotes(), 12);
    std::vector<int> shownAfterEachFlight;
    // These addresses are only compared, not followed, because a note's object is gone once it has
    // been credited. Keeping them counts a note once although it is seen in flight over many
    // frames.
    std::vector<const Money*> flying;
    // Subscribed after the stack was filled, so it records departures alone. It reads the pile
    // during the event itself, so 8, 4, 0 also requires the pile's count to be up to date at that
    // moment and not a frame later.
    Cash().moneyStack->ChangeItemsCountEvent.Subscribe(
        [&] { shownAfterEachFlight.push_back(pile.ShownNotes()); });
    WarpPlayer(TakeZoneAt(0));
    for (int frame = 0; frame < 120 && Variables().CoinsCount() < 300; ++frame) {
        world.Step(kFrame);
        // The child count is read anew on each pass, since notes leave the factory's children as
        // they arrive.
        for (std::size_t i = 0; i < world.Find("MoneyFactory")->childCount(); ++i) {
            const Money* money = world.Find("MoneyFactory")->child(i).GetComponent<Money>();
            // A note that exists under the factory but is no longer in the desk's stack must be in
            // flight.
            const bool waiting = [&] {
                for (CollectableItem* item : Cash().moneyStack->Items())
                    if (item->gameObject().GetComponent<Money>() == money)
                        return true;
                return false;
            }();
            if (!waiting) {
                EXPECT_TRUE(money->ModelShown()) << "a note in flight is seen";
                if (std::find(flying.begin(), flying.end(), money) == flying.end())
                    flying.push_back(money);
            }
        }
    }
    EXPECT_EQ(Variables().CoinsCount(), 300);
    EXPECT_EQ(flying.size(), 3u);
    EXPECT_EQ(shownAfterEachFlight, (std::vector<int>{8, 4, 0}));
    EXPECT_TRUE(ShownPileNotes(pile).empty());
}

TEST_F(CashDeskTest, CollectedMoneyTakesOffFromTheTopOfThePileNotFromItsHiddenSlot) {
    LoadShopScene({.desks = {CashDesk{.pile = true}}});
    const CashDeskMoneyPile& pile = *world.Find("Cash0/Pile")->GetComponent<CashDeskMoneyPile>();
    FillMoney(0, 3);
    Seconds(0.5f);  // every note has dropped onto its place
    std::vector<const Money*> seen;
    WarpPlayer(TakeZoneAt(0));
    for (int frame = 0; frame < 120 && seen.size() < 3; ++frame) {
        // The top is read before the step, because the step that sends money off also lowers the
        // pile. The index is valid as long as some money still waits, and the loop ends once all
        // three notes have left.
        const Vec3 top = pile.Note(pile.ShownNotes() - 1).transform().position();
        // Remembers where each hidden note lies before the step, to compare with where it turns up
        // after it.
        std::vector<std::pair<const Money*, Vec3>> slots;
        for (CollectableItem* item : Cash().moneyStack->Items())
            slots.emplace_back(item->gameObject().GetComponent<Money>(),
                               item->transform().position());
        world.Step(kFrame);
        for (const auto& [money, slot] : slots) {
            // A note whose model is still hidden has not left, and one already seen has flown on,
            // so only the first frame of a flight is measured.
            if (std::find(seen.begin(), seen.end(), money) != seen.end() || !money->ModelShown())
                continue;
            seen.push_back(money);
            SCOPED_TRACE("flight " + std::to_string(seen.size()));
            const Vec3 at = money->transform().position();
            // The allowance of 0.3 covers the way the note may have flown within the step that
            // released it.
            EXPECT_LT(glm::distance(at, top), 0.3f) << "it leaves from the top note";
            // A note starting from its slot would be at distance 0 from it and fail here. The
            // margin also makes sure that slot and top are far enough apart for the test to tell
            // them from each other.
            EXPECT_GT(glm::distance(at, slot), glm::distance(at, top) + 0.2f);
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CashDeskTest, TheWorkerZoneTakesTheFirstWorkerInAndLetsOnlyThatWorkerGo) {
    LoadShopScene();
    Frames(2);
    EXPECT_EQ(Cash().CashWorker(), nullptr);
    WarpPlayer(WorkerAt(0));
    Frames(3);
    EXPECT_EQ(Cash().CashWorker(), static_cast<ICashWorker*>(&ThePlayer()));

    // A body that serves nobody walks through the zone and changes nothing.
    platform::GameObject* box = world.CreateObject("Crate");
    box->transform().SetPosition(WorkerAt(0));
    // With a body and a collider the crate takes part in the trigger physics, but it carries no
    // cash worker. Both its entry and its exit must leave the worker as it is.
    box->AddComponent<platform::Body>();
    box->AddComponent<platform::BoxCollider>();
    Frames(3);
    box->transform().SetPosition(kAway + Vec3(0, 0, -5));
    Frames(3);
    // A zone that cleared its worker on any exit, without checking who left, would fail here.
    EXPECT_EQ(Cash().CashWorker(), static_cast<ICashWorker*>(&ThePlayer()));

    WarpPlayer(kAway);
    Frames(3);
    EXPECT_EQ(Cash().CashWorker(), nullptr);
}

TEST_F(CashDeskTest, AHiredCashierTakesOverFromThePlayerAndServesAfterThePlayerLeaves) {
    LoadShopScene();
    for (int i = 0; i < 2; ++i)
        Cash().AddClient(MakeCustomer(Entrance(i)));
    WarpPlayer(WorkerAt(0));
    Frames(3);
    ASSERT_EQ(Cash().CashWorker(), static_cast<ICashWorker*>(&ThePlayer()));

    // Raising this variable hires the cashier. The checks that follow run without a frame in
    // between, so the assistant must be switched on and take the desk within the call.
    world.Find("Cash0/Cashiers")->GetComponent<SaveableVariable>()->SetValue(1);
    platform::GameObject* assistant = world.Find("Cash0/Assistant");
    EXPECT_TRUE(assistant->activeSelf());
    EXPECT_EQ(Cash().CashWorker(),
              static_cast<ICashWorker*>(assistant->GetComponent<CashAssistant>()));
    // The player's exit from the zone must not clear the desk, because the worker is by now the
    // assistant.
    WarpPlayer(kAway);
    Frames(3);
    EXPECT_EQ(Cash().CashWorker(),
              static_cast<ICashWorker*>(assistant->GetComponent<CashAssistant>()));
    EXPECT_FLOAT_EQ(assistant->GetComponent<CashAssistant>()->GetByeTime(), 0.5f);
    // Nobody but the assistant is left to serve, so both sales are its own.
    ASSERT_TRUE(RunUntil([&] { return Cash().ClientsCount() == 0; }, 15.0f));
    EXPECT_EQ(Cash().MoneyCount(), 2);
}

TEST_F(CashDeskTest, ADeskWhoseCashierWasHiredEarlierIsServedByItFromTheStart) {
    // The count is set as the scene is loaded, so the assistant has to come from the stored value
    // and not from a change of it.
    LoadShopScene({.desks = {CashDesk{.cashiers = 1}}});
    Frames(1);
    platform::GameObject* assistant = world.Find("Cash0/Assistant");
    EXPECT_TRUE(assistant->activeInHierarchy());
    EXPECT_EQ(Cash().CashWorker(),
              static_cast<ICashWorker*>(assistant->GetComponent<CashAssistant>()));
    // One speed level halves the serving time from 0.5 s to 0.25 s, and the assistant already at
    // work takes it up at once.
    world.Find("Cash0/Assistant/Speed")->GetComponent<SaveableVariable>()->SetValue(1);
    EXPECT_FLOAT_EQ(assistant->GetComponent<CashAssistant>()->GetByeTime(), 0.25f);
}

TEST_F(CashDeskTest, AMoneyNoteFliesToThePlayerAndCreditsItsValueOnceWhenItArrives) {
    LoadShopScene();
    Money* note = MoneyFactory::Instance()->Create(2000, WorkerAt(0), platform::IdentityQuat());
    Cash().moneyStack->AddItem(note->gameObject().GetComponent<CollectableItem>());
    const int coins = Variables().CoinsCount();
    Frames(5);
    EXPECT_EQ(Variables().CoinsCount(), coins) << "nothing moves while the player is away";

    WarpPlayer(TakeZoneAt(0));
    // The stack is empty as soon as the note leaves it, so this marks the start of the flight,
    // while the coins change only at its end.
    ASSERT_TRUE(RunUntil([&] { return Cash().IsEmpty(); }, 1.0f));
    const double tookAt = world.time().time();
    ASSERT_TRUE(RunUntil([&] { return Variables().CoinsCount() != coins; }, 2.0f));
    EXPECT_NEAR(world.time().time() - tookAt, 0.5, 2 * kFrame + 1e-4) << "the flight takes 0.5 s";
    EXPECT_EQ(Variables().CoinsCount(), coins + 2000);
    EXPECT_EQ(world.log().Count("Add money: 2000"), 1);
    // Four flight times later the sum must still be the same, which rules out a second credit.
    Seconds(2.0f);
    EXPECT_EQ(Variables().CoinsCount(), coins + 2000) << "credited once";
    EXPECT_EQ(world.Find("MoneyFactory")->childCount(), 0u) << "the note is gone";
}

TEST_F(CashDeskTest, NotesLeaveAtOnceThenAfterAWaitThatShrinksByATenthEachTime) {
    LoadShopScene({.desks = {CashDesk{}}});
    Cash().SetMaxMoneyCount(10);
    FillMoney(0, 6);
    std::vector<double> times;
    // Subscribed once the six notes are in, so the six times are those of the departures.
    Cash().moneyStack->ChangeItemsCountEvent.Subscribe(
        [&] { times.push_back(world.time().time()); });
    WarpPlayer(TakeZoneAt(0));
    ASSERT_TRUE(RunUntil([&] { return Cash().IsEmpty(); }, 3.0f));
    ASSERT_EQ(times.size(), 6u);
    // Waits of 0.2 s, then about 8 % less each, measured in physics steps of 0.02 s.
    double expected = 0.2;
    for (std::size_t i = 1; i < times.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        // Departures fall on physics steps and are seen at frame ends, so a gap may be off by one
        // of each. The expected gaps run 0.2, 0.184, 0.169, 0.155 and 0.142 s.
        EXPECT_NEAR(times[i] - times[i - 1], expected, 0.02 + kFrame + 1e-4);
        if (i >= 2) {
            // The tolerance above is about as large as one shrink, so this also demands that no
            // later gap is longer than the first.
            EXPECT_LE(times[i] - times[i - 1], times[1] - times[0] + 1e-4);
        }
        expected *= 0.9 * 1.02;  // shrinks by a tenth, grows back a little while waiting
    }
    // Four cuts by a tenth with no growth in between would give about 0.131 s; after six notes the
    // wait must be below that.
    EXPECT_LT(world.Find("Cash0/TakeZone")->GetComponent<TakeMoneyArea>()->CurrentItemCooldown(),
              0.2f * 0.9f * 0.9f * 0.9f * 0.9f);
    // The last notes are still flying when the stack runs empty, so the full 600, six notes of
    // 100, comes a little later.
    ASSERT_TRUE(RunUntil([&] { return Variables().CoinsCount() == 600; }, 2.0f));
}

}  // namespace
}  // namespace gf::test
