/*
 * Picks one errand at a time by trying the possible jobs in a fixed order and returning the first
 * that applies. Plan asks the helpers in turn; those defined here scan the survey's lists, resolve
 * the references again, and write to the errand only when they return true, so a refusal leaves it
 * untouched for the next helper. Between calls the planner remembers two things: a ring of avoided
 * places and the upgrade spending of the current room, fed through Avoid and NoteUpgrade. Finished
 * later judges a running errand by the target object that planning stored in it.
 */
#include "autoplay/ErrandPlanner.h"

#include <cmath>
#include <limits>

#include "assistants/StaffTabel.h"
#include "autoplay/PlaceChoice.h"
#include "autoplay/RoomSurvey.h"
#include "core/GameVariables.h"
#include "core/Room.h"
#include "core/SaveableVariable.h"
#include "delivery/DeliveryMachine.h"
#include "delivery/ExtractItemToOrderArea.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ICashWorker.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "production/DestroyItemsArea.h"
#include "production/DyeMachine.h"
#include "production/DyeResource.h"
#include "production/ExtractClothesItemArea.h"
#include "production/ExtractDyeItemArea.h"
#include "production/GetItemArea.h"
#include "production/HangerMachine.h"
#include "production/PrintMachine.h"
#include "progression/MachineActivator.h"
#include "progression/MachineActivator2.h"
#include "progression/OpenPopupZone.h"
#include "progression/VariableUpgradePanel.h"
#include "shop/CashMachine.h"
#include "shop/CollectableMoneySet.h"
#include "shop/DetectCashWorkerArea.h"
#include "shop/NextLevelBank.h"
#include "shop/SpendMoneyArea.h"
#include "shop/SpendMoneyToBankArea.h"
#include "shop/StartMoney.h"
#include "shop/TakeMoneyArea.h"
#include "ui/StartPopup.h"
#include "ui/WinPopup.h"

namespace gf {
namespace {

using platform::Ref;
using platform::Vec3;

// Without GameVariables the purse reads as empty, so no bank payment is planned and PayMachine and
// PayBank errands count as finished.
int Coins() {
    const GameVariables* variables = GameVariables::Instance();
    return variables != nullptr ? variables->CoinsCount() : 0;
}

using Choice = PlaceChoice;

bool Shown(const platform::Component* c) {
    return PlaceChoice::Shown(c);
}

float Distance(const Vec3& a, const Vec3& b) {
    return PlaceChoice::Across(a, b);
}

// Whether what a row raises belongs to something bought.
bool RowOwnerBought(const VariableUpgradePanel& panel) {
    const SaveableVariable* variable = panel.Variable();
    const platform::GameObject* owner =
        variable != nullptr ? variable->gameObject().parent() : nullptr;
    // Climbs from the variable's parent upwards, and the nearest staff board or machine decides.
    // On each object the board is asked first, because it answers through its own StaffMachine()
    // and not through a machine further up.
    for (; owner != nullptr; owner = owner->parent()) {
        if (const StaffTabel* board = owner->GetComponent<StaffTabel>()) {
            const Machine* machine = board->StaffMachine();
            return machine != nullptr && machine->IsCreated();
        }
        if (const Machine* machine = owner->GetComponent<Machine>())
            return machine->IsCreated();
    }
    // A row without a variable, or with neither a board nor a machine above it, has no owner that
    // could still be unbought, so it stays on offer.
    return true;
}

}  // namespace

// Entries fill a ring of 16, so a seventeenth call overwrites the oldest one even if its time has
// not run out. A place given twice takes two slots, and the later end time counts.
void ErrandPlanner::Avoid(platform::ObjectId place, double until) {
    avoided_[nextAvoid_] = place;
    avoidedUntil_[nextAvoid_] = until;
    nextAvoid_ = (nextAvoid_ + 1) % avoided_.size();
}

// Expired entries stay in the ring and simply stop matching: with an end time of 120 a place is
// avoided at 119.9 and free again at 120. Unused slots hold time 0, so they match nothing from
// game time 0 on.
bool ErrandPlanner::Avoided(platform::ObjectId place, double now) const {
    for (std::size_t i = 0; i < avoided_.size(); ++i) {
        if (avoided_[i] == place && avoidedUntil_[i] > now)
            return true;
    }
    return false;
}

Errand ErrandPlanner::Plan(platform::World& world, const RoomSurvey& survey) {
    Errand errand;
    const Player* player = world.Resolve(survey.player);
    // Besides giving kind None for a missing or hidden player, this check covers the helpers
    // below, which dereference the player without asking again.
    if (!Shown(player))
        return errand;
    const Vec3 here = player->transform().position();
    const double now = world.time().time();
    // Spending is counted per room object, so another room starts from 0. While no room resolves,
    // the id and the count are kept, and the same room coming back continues its total.
    if (const Room* room = world.Resolve(survey.room);
        room != nullptr && room->gameObject().id() != upgradesRoom_) {
        upgradesRoom_ = room->gameObject().id();
        upgradesSpent_ = 0;
    }

    // A popup waiting for its button comes first.
    for (const Ref<StartPopup>& ref : survey.startPopups) {
        // Popups are not tested against Avoided, so one that is shown with its button holds back
        // all other errands until it goes away.
        const StartPopup* popup = world.Resolve(ref);
        if (popup != nullptr && popup->IsShown() && Shown(popup->StartButton())) {
            errand.kind = ErrandKind::PressButton;
            errand.press = popup->StartButton()->gameObject().id();
            errand.settle = 0.5f;
            return errand;
        }
    }
    for (const Ref<WinPopup>& ref : survey.winPopups) {
        const WinPopup* popup = world.Resolve(ref);
        if (popup != nullptr && popup->IsShown() && Shown(popup->NextButton())) {
            errand.kind = ErrandKind::PressButton;
            errand.press = popup->NextButton()->gameObject().id();
            errand.settle = 0.5f;
            return errand;
        }
    }

    // Money on the floor.
    Choice pile;
    // Both sorts of money go into one choice with the same score of 0, so distance alone decides:
    // of piles 3 and 5 units away the nearer wins, and an exact tie keeps the earlier offer.
    for (const Ref<StartMoney>& ref : survey.startMoney) {
        const StartMoney* money = world.Resolve(ref);
        if (Shown(money) && !money->IsCollected() && !Avoided(money->gameObject().id(), now))
            pile.Offer(money->gameObject().id(), money->gameObject().id(), 0.0f,
                       Distance(here, money->transform().position()));
    }
    for (const Ref<CollectableMoneySet>& ref : survey.piles) {
        const CollectableMoneySet* money = world.Resolve(ref);
        if (Shown(money) && !money->IsCollected() && !Avoided(money->gameObject().id(), now))
            pile.Offer(money->gameObject().id(), money->gameObject().id(), 0.0f,
                       Distance(here, money->transform().position()));
    }
    if (pile.found()) {
        errand.kind = ErrandKind::CollectPile;
        errand.place = pile.place;
        errand.target = pile.target;
        errand.settle = 0.3f;
        errand.longest = 2.0f;
        return errand;
    }

    // Spending comes before the desk, which always has a customer once the staff keep the shelves
    // full; upgrades before the bank, within their allowance.
    if (PlanPurchase(world, survey, errand) || PlanUpgrade(world, survey, errand) ||
        PlanBank(world, survey, errand) || PlanDesk(world, survey, false, errand))
        return errand;

    // The order matters: devices already carried are delivered before more is fetched, and outputs
    // holding items now come before waiting at an empty one. Components are dropped between the
    // two fetches, so waiting goods can still join the pile first. The desk is asked again at the
    // end with looser conditions, to give the player something to do.
    const CarryPlanner::Load load = CarryPlanner::LoadOf(*player);
    if (carry_.PlanDrops(world, survey, *this, load, true, errand) ||
        carry_.PlanFetch(world, survey, *this, load, true, errand) ||
        carry_.PlanDrops(world, survey, *this, load, false, errand) ||
        carry_.PlanFetch(world, survey, *this, load, false, errand) ||
        PlanDesk(world, survey, true, errand))
        return errand;
    return errand;
}

// Each candidate scores minus the coins it still needs, so the cheapest wins and distance only
// breaks ties. A machine costing 100 with 40 paid scores -60 and a tap station costing 50 scores
// -50: with 60 coins the station is chosen, with 49 neither. Needs survey.player to resolve.
bool ErrandPlanner::PlanPurchase(platform::World& world, const RoomSurvey& survey,
                                 Errand& out) const {
    const int coins = Coins();
    const double now = world.time().time();
    const Player* player = world.Resolve(survey.player);
    const Vec3 here = player->transform().position();
    Choice best;
    // Describes the current winner. It changes only when Offer accepts, so a later but worse
    // candidate cannot switch the kind of errand.
    bool tap = false;
    for (const Ref<SpendMoneyArea>& ref : survey.payZones) {
        const SpendMoneyArea* zone = world.Resolve(ref);
        const MachineActivator2* activator = zone != nullptr ? zone->Activator() : nullptr;
        const Machine* machine = activator != nullptr ? activator->TargetMachine() : nullptr;
        if (!Shown(zone) || machine == nullptr || !machine->IsOpen() || machine->IsCreated() ||
            activator->IsTargetSumReached() || Avoided(zone->gameObject().id(), now))
            continue;
        const int missing = activator->Cost() - activator->CurrentSum();
        if (missing <= coins &&
            best.Offer(zone->gameObject().id(), activator->gameObject().id(),
                       -static_cast<float>(missing), Distance(here, zone->transform().position())))
            tap = false;
    }
    for (const Ref<MachineActivator>& ref : survey.tapStations) {
        const MachineActivator* station = world.Resolve(ref);
        if (!Shown(station) || !station->IsActive() || station->Cost() > coins ||
            Avoided(station->gameObject().id(), now))
            continue;
        if (best.Offer(station->gameObject().id(), station->gameObject().id(),
                       -static_cast<float>(station->Cost()),
                       Distance(here, station->transform().position())))
            tap = true;
    }
    if (!best.found())
        return false;
    out.kind = tap ? ErrandKind::TapStation : ErrandKind::PayMachine;
    out.place = best.place;
    // For a machine this is the activator's object and not the paying zone, because Finished looks
    // for MachineActivator2 on it.
    out.target = best.target;
    out.press = tap ? best.place : platform::ObjectId();
    out.settle = 1.5f;
    return true;
}

// With `idle` false only desks that need attention count; with `idle` true both jobs are open to
// quieter desks too. The desk with the most money is preferred for taking, the one with the most
// clients for serving, and taking wins when both are possible.
bool ErrandPlanner::PlanDesk(platform::World& world, const RoomSurvey& survey, bool idle,
                             Errand& out) const {
    const Player* player = world.Resolve(survey.player);
    // Lets the player be compared with CashWorker(). A desk where the player already stands must
    // not count as served by someone else, or serving it could not be planned again.
    const ICashWorker* me = player;
    const Vec3 here = player->transform().position();
    const double now = world.time().time();
    Choice take, serve;
    for (const Ref<CashMachine>& ref : survey.desks) {
        const CashMachine* desk = world.Resolve(ref);
        if (!Shown(desk) || !desk->IsCreated())
            continue;
        const int money = desk->MoneyCount();
        const int clients = desk->ClientsCount();
        const bool served = desk->CashWorker() != nullptr && desk->CashWorker() != me;
        // While clients wait at a desk nobody else serves, its money is left for later unless
        // IsFool() is true or the call is idle. With 30 coins, 2 clients and no worker the player
        // serves first; with another worker there the 30 are taken at once.
        if (money > 0 && (idle || desk->IsFool() || clients == 0 || served)) {
            for (const Ref<TakeMoneyArea>& zoneRef : survey.moneyZones) {
                const TakeMoneyArea* zone = world.Resolve(zoneRef);
                // A zone carries no link to its desk here; the two are matched by the money stack
                // they share.
                if (Shown(zone) && zone->moneyStack == desk->moneyStack &&
                    !Avoided(zone->gameObject().id(), now))
                    take.Offer(zone->gameObject().id(), desk->gameObject().id(),
                               static_cast<float>(money),
                               Distance(here, zone->transform().position()));
            }
        }
        if (!served && !desk->IsFool() && (clients > 0 || idle)) {
            for (const Ref<DetectCashWorkerArea>& zoneRef : survey.workerZones) {
                const DetectCashWorkerArea* zone = world.Resolve(zoneRef);
                if (Shown(zone) && zone->Cash() == desk && !Avoided(zone->gameObject().id(), now))
                    serve.Offer(zone->gameObject().id(), desk->gameObject().id(),
                                static_cast<float>(clients),
                                Distance(here, zone->transform().position()));
            }
        }
    }
    if (take.found()) {
        out.kind = ErrandKind::TakeMoney;
        out.place = take.place;
        out.target = take.target;
        out.settle = 0.6f;
        return true;
    }
    if (serve.found()) {
        out.kind = ErrandKind::ServeDesk;
        out.place = serve.place;
        out.target = serve.target;
        // An idle wait is limited to 3 seconds in place so that new work is noticed soon, while a
        // real queue may hold the player for 10.
        out.settle = idle ? 2.0f : 1.0f;
        out.longest = idle ? 3.0f : 10.0f;
        return true;
    }
    return false;
}

// Returns the smaller of two limits. With 500 coins, 200 missing on the cheapest machine, a bank
// target of 1000 and 300 already spent, the budget is (500 - 200) / 2 = 150 and the allowance
// leaves 400 - 300 = 100, so the result is 100. It can be zero or negative, which RowToBuy treats
// as nothing affordable.
int ErrandPlanner::UpgradeBudget(platform::World& world, const RoomSurvey& survey) const {
    int reserve = 0;
    bool forSale = false;
    for (const Ref<SpendMoneyArea>& ref : survey.payZones) {
        const SpendMoneyArea* zone = world.Resolve(ref);
        const MachineActivator2* activator = zone != nullptr ? zone->Activator() : nullptr;
        const Machine* machine = activator != nullptr ? activator->TargetMachine() : nullptr;
        // A machine paid for is created a moment later: it is no longer for sale.
        if (!Shown(zone) || machine == nullptr || !machine->IsOpen() || machine->IsCreated() ||
            activator->IsTargetSumReached())
            continue;
        const int missing = activator->Cost() - activator->CurrentSum();
        // Keeps the smallest missing sum. The first machine is taken as it is, since the initial 0
        // would otherwise win every comparison.
        reserve = forSale ? std::min(reserve, missing) : missing;
        forSale = true;
    }
    int target = 0;
    bool bankOpen = false;
    for (const Ref<SpendMoneyToBankArea>& ref : survey.bankZones) {
        const SpendMoneyToBankArea* zone = world.Resolve(ref);
        const NextLevelBank* bank = zone != nullptr ? zone->Bank() : nullptr;
        if (bank == nullptr)
            continue;
        // Counted even while the zone is hidden, so upgrades have an allowance before the bank
        // opens; only `bankOpen` asks for a shown zone. Without a bank the target stays 0 and no
        // upgrade is bought.
        target += bank->TargetSum();
        bankOpen = bankOpen || (Shown(zone) && !bank->IsTargetSumReached());
    }
    // Before the bank is open, a machine is always about to open: only half of what is left over
    // the price of the one for sale goes on upgrades, and nothing while none is for sale.
    const int budget = forSale ? (Coins() - reserve) / 2 : bankOpen ? Coins() : 0;
    const int allowance = static_cast<int>(kUpgradeShareOfBank * static_cast<float>(target));
    return std::min(budget, allowance - upgradesSpent_);
}

VariableUpgradePanel* ErrandPlanner::RowToBuy(platform::World& world, const RoomSurvey& survey,
                                              const OpenPopupZone& zone) const {
    const int budget = UpgradeBudget(world, survey);
    VariableUpgradePanel* best = nullptr;
    int bestPrice = 0;
    for (const RoomSurvey::UpgradeRow& row : survey.upgradeRows) {
        VariableUpgradePanel* panel = world.Resolve(row.panel);
        if (panel == nullptr || world.Resolve(row.zone) != &zone || !RowOwnerBought(*panel))
            continue;
        const int price = panel->NextPriceOrNone();
        // Requiring a price above 0 also means that a negative budget lets nothing through. With a
        // budget of 100 and rows at 120, 80 and 80, the first 80 is returned, because an equal
        // price does not replace the best.
        if (price <= 0 || price > budget || (best != nullptr && price >= bestPrice))
            continue;
        best = panel;
        bestPrice = price;
    }
    return best;
}

// Takes the first zone in survey order that has a row to buy, whatever the distance. The errand
// names only the zone, so the row has to be chosen again with RowToBuy on arrival, by which time
// coins and spending may differ.
bool ErrandPlanner::PlanUpgrade(platform::World& world, const RoomSurvey& survey,
                                Errand& out) const {
    const double now = world.time().time();
    for (const Ref<OpenPopupZone>& ref : survey.popupZones) {
        const OpenPopupZone* zone = world.Resolve(ref);
        if (!Shown(zone) || Avoided(zone->gameObject().id(), now) ||
            RowToBuy(world, survey, *zone) == nullptr)
            continue;
        out.kind = ErrandKind::Upgrade;
        out.place = zone->gameObject().id();
        out.settle = 2.0f;
        out.longest = 8.0f;
        return true;
    }
    return false;
}

bool ErrandPlanner::PlanBank(platform::World& world, const RoomSurvey& survey, Errand& out) const {
    const int coins = Coins();
    if (coins <= 0)
        return false;
    // Machines come first: the bank is filled once nothing else is for sale.
    for (const Ref<SpendMoneyArea>& ref : survey.payZones) {
        // A machine for sale blocks the bank even if it is too dear at the moment or its zone is
        // being avoided.
        const SpendMoneyArea* zone = world.Resolve(ref);
        const MachineActivator2* activator = zone != nullptr ? zone->Activator() : nullptr;
        const Machine* machine = activator != nullptr ? activator->TargetMachine() : nullptr;
        if (Shown(zone) && machine != nullptr && machine->IsOpen() && !machine->IsCreated() &&
            !activator->IsTargetSumReached())
            return false;
    }
    const double now = world.time().time();
    const Player* player = world.Resolve(survey.player);
    const Vec3 here = player->transform().position();
    Choice best;
    for (const Ref<SpendMoneyToBankArea>& ref : survey.bankZones) {
        const SpendMoneyToBankArea* zone = world.Resolve(ref);
        const NextLevelBank* bank = zone != nullptr ? zone->Bank() : nullptr;
        if (!Shown(zone) || bank == nullptr || bank->IsTargetSumReached() ||
            Avoided(zone->gameObject().id(), now))
            continue;
        // A tenth of the target at least (what one payment takes), or all that is missing.
        const int missing = bank->TargetSum() - bank->CurrentSum();
        // Rounded up: with ten parts, a target of 1005 gives 1014 / 10 = 101. If only 30 are still
        // missing, 30 coins are enough to go.
        const int part =
            (bank->TargetSum() + SpendMoneyToBankArea::Parts - 1) / SpendMoneyToBankArea::Parts;
        if (coins >= std::min(missing, part))
            best.Offer(zone->gameObject().id(), bank->gameObject().id(), 0.0f,
                       Distance(here, zone->transform().position()));
    }
    if (!best.found())
        return false;
    out.kind = ErrandKind::PayBank;
    out.place = best.place;
    out.target = best.target;
    out.settle = 0.8f;
    return true;
}

bool ErrandPlanner::Finished(platform::World& world, const RoomSurvey& survey,
                             const Errand& errand) const {
    platform::GameObject* target = world.Resolve(errand.target);
    switch (errand.kind) {
        case ErrandKind::CollectPile: {
            // A pile whose object is gone ends the errand, and so does an object with neither
            // money component, since nothing is left there to collect.
            if (target == nullptr)
                return true;
            if (const auto* money = target->GetComponent<StartMoney>())
                return money->IsCollected();
            if (const auto* money = target->GetComponent<CollectableMoneySet>())
                return money->IsCollected();
            return true;
        }
        case ErrandKind::PayMachine: {
            const auto* activator =
                target != nullptr ? target->GetComponent<MachineActivator2>() : nullptr;
            // An empty purse ends the errand too, because standing on would pay nothing. What was
            // paid stays in CurrentSum(), and a later plan asks only for the rest.
            return activator == nullptr || activator->IsTargetSumReached() || Coins() == 0;
        }
        case ErrandKind::PayBank: {
            const auto* bank = target != nullptr ? target->GetComponent<NextLevelBank>() : nullptr;
            return bank == nullptr || bank->IsTargetSumReached() || Coins() == 0;
        }
        case ErrandKind::LoadOutput: {
            // The target is not consulted: a pile for which IsFool() is true ends the loading,
            // whichever output it came from.
            const Player* player = world.Resolve(survey.player);
            return player == nullptr || player->itemsStack == nullptr ||
                   player->itemsStack->IsFool();
        }
        case ErrandKind::ServeDesk: {
            const auto* desk = target != nullptr ? target->GetComponent<CashMachine>() : nullptr;
            // Running out of clients does not finish the errand here; that is left to its settle
            // time, so a short gap in the queue does not send the player away.
            return desk == nullptr || desk->IsFool();
        }
        // The remaining kinds, such as TapStation, TakeMoney, Upgrade and the drops, have no early
        // end and rely on the errand's own times.
        default:
            return false;
    }
}

}  // namespace gf
