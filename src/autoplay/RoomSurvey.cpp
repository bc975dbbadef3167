/*
 * Keeps typed lists of what the current room contains, so that planning need not search the scene.
 * Refresh decides whether the lists are out of date, finds the room for the current level, clears
 * the lists and fills them again by walking the object tree. The first walk covers all roots,
 * later ones normally just the room. Hidden objects are listed as well, so users of the lists must
 * check for themselves whether something is shown.
 */
#include "autoplay/RoomSurvey.h"

#include <typeinfo>

#include "core/GameVariables.h"
#include "core/Room.h"
#include "delivery/ExtractItemToOrderArea.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "production/DestroyItemsArea.h"
#include "production/DyeMachine.h"
#include "production/ExtractClothesItemArea.h"
#include "production/ExtractDyeItemArea.h"
#include "production/GetItemArea.h"
#include "production/HangerMachine.h"
#include "production/PrintMachine.h"
#include "progression/MachineActivator.h"
#include "progression/OpenPopupZone.h"
#include "progression/VariableUpgradePanel.h"
#include "shop/CashMachine.h"
#include "shop/CollectableMoneySet.h"
#include "shop/DetectCashWorkerArea.h"
#include "shop/SpendMoneyArea.h"
#include "shop/SpendMoneyToBankArea.h"
#include "shop/StartMoney.h"
#include "shop/TakeMoneyArea.h"
#include "ui/Popup.h"
#include "ui/StartPopup.h"
#include "ui/WinPopup.h"

namespace gf {
namespace {

// Rooms sit near the top of the tree (Level/Rooms/RoomN).
constexpr int kRoomDepth = 4;

// The exact type, by the address of its type information: one comparison, no string compare
// (every game type lives in the executable).
template <class T>
bool Is(const platform::Component& c) {
    // The reference yields the object's dynamic type, so a class derived from T does not match and
    // would need a check of its own.
    return &typeid(c) == &typeid(T);
}

template <class T>
bool Take(platform::Component& c, std::vector<platform::Ref<T>>& list) {
    if (!Is<T>(c))
        return false;
    // The exact type was just confirmed, which is what makes this static_cast valid.
    list.emplace_back(static_cast<T*>(&c));
    return true;
}

// Searches depth first through active objects and stops at the room whose number is `level`. `any`
// is shared by the whole search and keeps the first active room met, as a fallback. Roots have
// depth 0, and objects at depth 4 are still examined but their children are not.
const Room* FindRooms(platform::GameObject& object, int depth, int level, const Room*& any) {
    if (!object.activeInHierarchy())
        return nullptr;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (!Is<Room>(object.component(i)))
            continue;
        const auto* room = static_cast<const Room*>(&object.component(i));
        if (room->LevelNumber() == level)
            return room;
        if (any == nullptr)
            any = room;
    }
    if (depth >= kRoomDepth)
        return nullptr;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (const Room* found = FindRooms(object.child(i), depth + 1, level, any))
            return found;
    }
    return nullptr;
}

}  // namespace

const Room* RoomSurvey::FindShownRoom(platform::World& world) const {
    const GameVariables* variables = GameVariables::Instance();
    const int level = variables != nullptr ? variables->LevelNumber() : 1;
    const Room* any = nullptr;
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        if (const Room* found = FindRooms(world.root(i), 0, level, any))
            return found;
    }
    return any;
}

bool RoomSurvey::Refresh(platform::World& world) {
    const GameVariables* variables = GameVariables::Instance();
    const int level = variables != nullptr ? variables->LevelNumber() : 1;
    // A structural change alone waits until the interval has passed, so a burst of changes costs
    // one survey. The stored version is updated only by a survey, so a change seen too early still
    // counts later.
    const bool due = !surveyed_ || level != level_ ||
                     (world.structureVersion() != structureVersion_ &&
                      world.time().time() - surveyedAt_ >= kResurveyInterval);
    // The room shown changes only with the level number, or when its curtain has gone.
    if (!due && world.Resolve(room) != nullptr &&
        world.Resolve(room)->gameObject().activeInHierarchy())
        return false;
    const Room* shown = FindShownRoom(world);
    // Reached when the stored room is gone or hidden. If the search gives the same answer,
    // including no room both times, the lists stay as they are.
    if (!due && world.Resolve(room) == shown)
        return false;
    // The interface's popups stay for the whole game: found by the first survey, which walks
    // everything; later ones walk the room alone.
    const bool everything = !surveyed_ || shown == nullptr;
    Clear(everything);
    room = const_cast<Room*>(shown);
    if (everything) {
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            Walk(world.root(i), shown);
    } else {
        // The player reference was cleared too, so this walk has to find the player beneath the
        // room.
        Walk(const_cast<Room*>(shown)->gameObject(), shown);
    }
    structureVersion_ = world.structureVersion();
    surveyedAt_ = world.time().time();
    level_ = level;
    surveyed_ = true;
    return true;
}

void RoomSurvey::Clear(bool everything) {
    room.Reset();
    player.Reset();
    componentMachines.clear();
    deviceMachines.clear();
    shelves.clear();
    desks.clear();
    outputZones.clear();
    boardZones.clear();
    shelfZones.clear();
    orderZones.clear();
    workerZones.clear();
    moneyZones.clear();
    payZones.clear();
    bankZones.clear();
    tapStations.clear();
    piles.clear();
    startMoney.clear();
    bins.clear();
    popupZones.clear();
    upgradeRows.clear();
    // Popup lists are emptied only before a full walk: a walk of the room alone might not find
    // them again, and a full walk without clearing would list them twice.
    if (everything) {
        startPopups.clear();
        winPopups.clear();
    }
}

// Active state is not tested, so the rows of a closed popup are found too. Each row is stored with
// its zone, by which RowToBuy picks its own.
void RoomSurvey::CollectRows(platform::GameObject& object, OpenPopupZone& zone) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component& c = object.component(i);
        if (Is<VariableUpgradePanel>(c))
            upgradeRows.push_back({&zone, static_cast<VariableUpgradePanel*>(&c)});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectRows(object.child(i), zone);
}

void RoomSurvey::Walk(platform::GameObject& object, const Room* shown) {
    if (object.destroyed())
        return;
    // Done before anything is collected, so that no component of another room's object is taken,
    // whatever the component order; its whole subtree is skipped.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        // The other rooms are not played.
        if (Is<Room>(object.component(i)) && &object.component(i) != shown)
            return;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component& c = object.component(i);
        if (Is<Player>(c)) {
            // The first player found is kept unless a later one is active, so a hidden player
            // serves only until an active one turns up.
            if (!player || object.activeInHierarchy())
                player = static_cast<Player*>(&c);
            continue;
        }
        if (Take(c, popupZones)) {
            auto& zone = static_cast<OpenPopupZone&>(c);
            // Rows are gathered from the zone's popup, wherever that sits in the tree; the walk
            // itself does not collect them.
            if (const Popup* popup = zone.TargetPopup())
                CollectRows(popup->gameObject(), zone);
            continue;
        }
        // The chain stops at the first list that accepts the component, and a type that none
        // accepts is ignored.
        Take(c, componentMachines) || Take(c, deviceMachines) || Take(c, shelves) ||
            Take(c, desks) || Take(c, outputZones) || Take(c, boardZones) || Take(c, shelfZones) ||
            Take(c, orderZones) || Take(c, workerZones) || Take(c, moneyZones) ||
            Take(c, payZones) || Take(c, bankZones) || Take(c, tapStations) || Take(c, piles) ||
            Take(c, startMoney) || Take(c, bins) || Take(c, startPopups) || Take(c, winPopups);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        Walk(object.child(i), shown);
}

}  // namespace gf
