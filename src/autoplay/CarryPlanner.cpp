/*
 * Chooses where the player should fetch goods and where to put down what is carried. LoadOf
 * tallies the pile by device type and component colour; PlanFetch and PlanDrops compare that tally
 * with the free room in the surveyed zones. Both offer each suitable zone to a PlaceChoice with a
 * score and a distance, and turn the winner into an errand. When they return false, the errand
 * passed in is left as it was. A full pile that has no place to go may end at a bin.
 */
#include "autoplay/CarryPlanner.h"

#include <algorithm>

#include "autoplay/ErrandPlanner.h"
#include "autoplay/PlaceChoice.h"
#include "autoplay/RoomSurvey.h"
#include "delivery/DeliveryMachine.h"
#include "delivery/ExtractItemToOrderArea.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "production/DestroyItemsArea.h"
#include "production/DyeMachine.h"
#include "production/DyeResource.h"
#include "production/ExtractClothesItemArea.h"
#include "production/ExtractDyeItemArea.h"
#include "production/GetItemArea.h"
#include "production/HangerMachine.h"
#include "production/PrintMachine.h"

namespace gf {
namespace {

using platform::Ref;
using platform::Vec3;

// Keeps the low three bits, so the index lies between 0 and 7 whatever the enum value: 3 stays 3,
// while -1 becomes 7. The tallies are written and read through this same mapping, so both sides
// agree on the slot.
std::size_t Slot(int value) {
    return static_cast<std::size_t>(value) & 7u;
}

// A zone belongs to a machine when both refer to the very same stack object, so the pointers are
// compared and not the contents. The result is null if no shown zone serves that stack, and
// PlanFetch then skips the machine.
const GetItemArea* OutputZoneOf(platform::World& world, const RoomSurvey& survey,
                                const ItemsStack* stack) {
    for (const Ref<GetItemArea>& ref : survey.outputZones) {
        const GetItemArea* zone = world.Resolve(ref);
        if (PlaceChoice::Shown(zone) && zone->itemsStack == stack)
            return zone;
    }
    return nullptr;
}

// Accepts a null machine so that callers need not test for one. An order of 5 is open with 4
// delivered and closed with 5.
bool TakesOrder(const DeliveryMachine* machine) {
    return machine != nullptr && machine->IsCreated() && machine->IsWork() &&
           machine->CurrentCount() < machine->OrderSize();
}

// Room left on the shelves and in the open orders for devices of `type`; `sold` says whether a
// shelf or an order takes the kind at all.
int DeviceRoom(platform::World& world, const RoomSurvey& survey, ClothesType type,
               bool* sold = nullptr) {
    // Example: a shelf for 10 holding 7 and an order of 5 with 2 delivered leave room for 3 + 3 =
    // 6.
    int room = 0;
    bool any = false;
    for (const Ref<HangerMachine>& ref : survey.shelves) {
        const HangerMachine* shelf = world.Resolve(ref);
        if (PlaceChoice::Shown(shelf) && shelf->IsCreated() && shelf->ClothesType() == type) {
            room += shelf->MaxClothesCount() - shelf->ClothesCount();
            // A full shelf adds no room but still marks the type as sold. PlanDrops relies on this
            // difference to keep goods that merely have to wait.
            any = true;
        }
    }
    for (const Ref<ExtractItemToOrderArea>& ref : survey.orderZones) {
        const ExtractItemToOrderArea* zone = world.Resolve(ref);
        const DeliveryMachine* machine = zone != nullptr ? zone->Machine() : nullptr;
        // A finished order fails TakesOrder, so unlike a full shelf it does not mark its type as
        // sold.
        if (PlaceChoice::Shown(zone) && TakesOrder(machine) && machine->ClothesType() == type) {
            room += machine->OrderSize() - machine->CurrentCount();
            any = true;
        }
    }
    if (sold != nullptr)
        *sold = any;
    return room;
}

}  // namespace

CarryPlanner::Load CarryPlanner::LoadOf(const Player& player) {
    Load load;
    const ItemsStack* stack = player.itemsStack;
    // Without a stack the load stays empty and not full.
    if (stack == nullptr)
        return load;
    for (CollectableItem* item : stack->Items()) {
        if (item == nullptr)
            continue;
        if (const Dye* dye = item->gameObject().GetComponent<Dye>())
            ++load.components[Slot(static_cast<int>(dye->Color()))];
        else if (const Clothes* device = item->gameObject().GetComponent<Clothes>())
            ++load.devices[Slot(static_cast<int>(device->Type()))];
        // An item that is neither a dye nor clothes is counted here without appearing in either
        // tally, so count can exceed the sum of the slots.
        ++load.count;
    }
    load.full = stack->IsFool();
    return load;
}

bool CarryPlanner::PlanFetch(platform::World& world, const RoomSurvey& survey,
                             const ErrandPlanner& planner, const Load& load, bool ready,
                             Errand& out) const {
    const Player* player = world.Resolve(survey.player);
    // A full pile cannot take anything more, so fetching is pointless until something has been put
    // down.
    if (load.full || player == nullptr)
        return false;
    const Vec3 here = player->transform().position();
    const double now = world.time().time();
    PlaceChoice best;
    // Devices waiting at a device machine, where they can be sold.
    for (const Ref<PrintMachine>& ref : survey.deviceMachines) {
        const PrintMachine* machine = world.Resolve(ref);
        if (!PlaceChoice::Shown(machine) || !machine->IsCreated())
            continue;
        const int waiting = machine->CreatedItemsStack().Count();
        // What the player already carries will fill part of the room, so it is taken off first:
        // room for 6 with 4 in hand leaves 2 worth fetching. This stops the player from collecting
        // more than can be placed.
        const int room = DeviceRoom(world, survey, machine->ClothesType()) -
                         load.devices[Slot(static_cast<int>(machine->ClothesType()))];
        // With ready set, only machines with finished devices qualify. Otherwise the machine has
        // to be working, so that standing there can bring something.
        if (room <= 0 || (ready && waiting == 0) || (!ready && !machine->IsWork()))
            continue;
        // The score is 100 plus what can really be used: 5 waiting with room for 2 scores 102.
        // Components score their bare number, which puts devices ahead at ordinary amounts.
        const GetItemArea* zone = OutputZoneOf(world, survey, &machine->CreatedItemsStack());
        if (zone == nullptr || planner.Avoided(zone->gameObject().id(), now))
            continue;
        // Devices before components: they are what sells.
        best.Offer(zone->gameObject().id(), machine->gameObject().id(),
                   100.0f + static_cast<float>(std::min(waiting, room)),
                   PlaceChoice::Across(here, zone->transform().position()));
    }
    // Components for the boards that want them.
    for (const Ref<ExtractDyeItemArea>& boardRef : survey.boardZones) {
        const ExtractDyeItemArea* boardZone = world.Resolve(boardRef);
        const DyeResource* board = boardZone != nullptr ? boardZone->Resource() : nullptr;
        if (!PlaceChoice::Shown(boardZone) || board == nullptr || board->Color() == ColorType::NONE)
            continue;
        // Carried components count as delivered: a board for 10 that holds 4, with 3 of its colour
        // in hand, still needs 3.
        const int need = board->MaxResourceCount() - board->ResourceCount() -
                         load.components[Slot(static_cast<int>(board->Color()))];
        if (need <= 0)
            continue;
        // Several machines may make the same colour, and each one that qualifies is offered as a
        // separate source for this board.
        for (const Ref<DyeMachine>& ref : survey.componentMachines) {
            const DyeMachine* machine = world.Resolve(ref);
            if (!PlaceChoice::Shown(machine) || !machine->IsCreated() ||
                machine->Color() != board->Color() || machine->createdItemsStack == nullptr)
                continue;
            const int waiting = machine->createdItemsStack->Count();
            if ((ready && waiting == 0) || (!ready && !machine->IsWork()))
                continue;
            const GetItemArea* zone = OutputZoneOf(world, survey, machine->createdItemsStack);
            if (zone == nullptr || planner.Avoided(zone->gameObject().id(), now))
                continue;
            // With stock waiting, the smaller of stock and need counts: 8 waiting for a need of 3
            // scores 3. Without it, the need alone ranks the machines.
            best.Offer(zone->gameObject().id(), machine->gameObject().id(),
                       static_cast<float>(ready ? std::min(waiting, need) : need),
                       PlaceChoice::Across(here, zone->transform().position()));
        }
    }
    if (!best.found())
        return false;
    out.kind = ErrandKind::LoadOutput;
    out.place = best.place;
    out.target = best.target;
    // Finished goods load in quick succession, so 0.8 s without a change ends the errand. At a
    // machine still at work the gaps may be longer, hence 2.5 s, but the whole stand is limited to
    // 6 s instead of 10.
    out.settle = ready ? 0.8f : 2.5f;
    out.longest = ready ? 10.0f : 6.0f;
    return true;
}

bool CarryPlanner::PlanDrops(platform::World& world, const RoomSurvey& survey,
                             const ErrandPlanner& planner, const Load& load, bool devices,
                             Errand& out) const {
    const Player* player = world.Resolve(survey.player);
    if (load.count == 0 || player == nullptr)
        return false;
    const Vec3 here = player->transform().position();
    const double now = world.time().time();
    PlaceChoice best;
    // Updated only when Offer returns true, so that the kind stays in step with the place that
    // currently leads. Setting it for a rejected offer would pair the wrong kind with the winner.
    ErrandKind kind = ErrandKind::None;
    if (devices) {
        for (const Ref<ExtractItemToOrderArea>& ref : survey.orderZones) {
            const ExtractItemToOrderArea* zone = world.Resolve(ref);
            const DeliveryMachine* machine = zone != nullptr ? zone->Machine() : nullptr;
            if (!PlaceChoice::Shown(zone) || !TakesOrder(machine) ||
                planner.Avoided(zone->gameObject().id(), now))
                continue;
            // Three matching devices score 1003 at an order but at most 3 at a shelf.
            const int carried = load.devices[Slot(static_cast<int>(machine->ClothesType()))];
            // A full order pays twice: it goes first.
            if (carried > 0 && best.Offer(zone->gameObject().id(), machine->gameObject().id(),
                                          1000.0f + static_cast<float>(carried),
                                          PlaceChoice::Across(here, zone->transform().position())))
                kind = ErrandKind::DropAtOrder;
        }
        for (const Ref<ExtractClothesItemArea>& ref : survey.shelfZones) {
            const ExtractClothesItemArea* zone = world.Resolve(ref);
            const HangerMachine* shelf = zone != nullptr ? zone->Hanger() : nullptr;
            if (!PlaceChoice::Shown(zone) || shelf == nullptr || !shelf->IsCreated() ||
                shelf->IsFool() || planner.Avoided(zone->gameObject().id(), now))
                continue;
            const int carried = load.devices[Slot(static_cast<int>(shelf->ClothesType()))];
            const int room = shelf->MaxClothesCount() - shelf->ClothesCount();
            // The score is what the shelf can take now: 5 carried with room for 2 scores 2, so a
            // shelf with more space can win.
            if (carried > 0 && best.Offer(zone->gameObject().id(), shelf->gameObject().id(),
                                          static_cast<float>(std::min(carried, room)),
                                          PlaceChoice::Across(here, zone->transform().position())))
                kind = ErrandKind::DropAtShelf;
        }
    } else {
        // Boards are chosen like shelves, by the smaller of carried and free room, with the colour
        // taking the part of the type. The zone itself also serves as the errand's target.
        for (const Ref<ExtractDyeItemArea>& ref : survey.boardZones) {
            const ExtractDyeItemArea* zone = world.Resolve(ref);
            const DyeResource* board = zone != nullptr ? zone->Resource() : nullptr;
            if (!PlaceChoice::Shown(zone) || board == nullptr ||
                board->Color() == ColorType::NONE || board->IsFool() ||
                planner.Avoided(zone->gameObject().id(), now))
                continue;
            const int carried = load.components[Slot(static_cast<int>(board->Color()))];
            const int room = board->MaxResourceCount() - board->ResourceCount();
            if (carried > 0 && best.Offer(zone->gameObject().id(), zone->gameObject().id(),
                                          static_cast<float>(std::min(carried, room)),
                                          PlaceChoice::Across(here, zone->transform().position())))
                kind = ErrandKind::DropAtBoard;
        }
    }
    // The longest limit is not set here and keeps the value the errand came in with.
    if (best.found()) {
        out.kind = kind;
        out.place = best.place;
        out.target = best.target;
        out.settle = 0.6f;
        return true;
    }
    // The bin is considered only in the pass for components and only with a full pile. A pile with
    // free space can still collect something useful, and a pass for devices simply reports that it
    // found no place.
    if (!load.full || devices)
        return false;
    // A full pile with nothing that can be put anywhere now: whatever nothing in the room takes at
    // all goes to the bin.
    bool dead = false;
    // The slot number is turned back into a type, the reverse of Slot for values 0 to 7. One
    // carried type that nothing sells is enough to make the pile dead.
    for (std::size_t type = 0; type < load.devices.size(); ++type) {
        bool sold = false;
        DeviceRoom(world, survey, static_cast<ClothesType>(type), &sold);
        dead = dead || (load.devices[type] > 0 && !sold);
    }
    for (std::size_t color = 0; color < load.components.size(); ++color) {
        if (load.components[color] == 0)
            continue;
        // Free room is left out on purpose of the test: a shown board of this colour counts as a
        // use even when full, because it may take the components later.
        bool used = false;
        for (const Ref<ExtractDyeItemArea>& ref : survey.boardZones) {
            const ExtractDyeItemArea* zone = world.Resolve(ref);
            const DyeResource* board = zone != nullptr ? zone->Resource() : nullptr;
            used = used || (PlaceChoice::Shown(zone) && board != nullptr &&
                            static_cast<std::size_t>(board->Color()) == color);
        }
        dead = dead || !used;
    }
    // Everything carried still has a taker, so the player keeps the pile and waits for room.
    if (!dead)
        return false;
    for (const Ref<DestroyItemsArea>& ref : survey.bins) {
        const DestroyItemsArea* bin = world.Resolve(ref);
        // All bins get the same score of 0, which leaves the distance as the only difference
        // between them.
        if (PlaceChoice::Shown(bin))
            best.Offer(bin->gameObject().id(), bin->gameObject().id(), 0.0f,
                       PlaceChoice::Across(here, bin->transform().position()));
    }
    if (!best.found())
        return false;
    out.kind = ErrandKind::DropAtBin;
    out.place = best.place;
    out.target = best.target;
    out.settle = 0.8f;
    return true;
}

}  // namespace gf
