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

template <class T>
bool Take(platform::Component& c, std::vector<platform::Ref<T>>& list) {
    if (typeid(c) != typeid(T))
        return false;
    list.emplace_back(static_cast<T*>(&c));
    return true;
}

const Room* FindRooms(platform::GameObject& object, int depth, int level, const Room*& any) {
    if (const Room* room = object.GetComponent<Room>(); room && object.activeInHierarchy()) {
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
    const Room* shown = FindShownRoom(world);
    const bool roomChanged = world.Resolve(room) != shown;
    const bool structureChanged = world.structureVersion() != structureVersion_;
    if (surveyed_ && !roomChanged &&
        (!structureChanged || world.time().time() - surveyedAt_ < kResurveyInterval)) {
        return false;
    }
    Clear();
    room = const_cast<Room*>(shown);
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        Walk(world.root(i), shown);
    structureVersion_ = world.structureVersion();
    surveyedAt_ = world.time().time();
    surveyed_ = true;
    return true;
}

void RoomSurvey::Clear() {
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
    startPopups.clear();
    winPopups.clear();
    upgradeRows.clear();
}

void RoomSurvey::CollectRows(platform::GameObject& object, OpenPopupZone& zone) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component& c = object.component(i);
        if (typeid(c) == typeid(VariableUpgradePanel))
            upgradeRows.push_back({&zone, static_cast<VariableUpgradePanel*>(&c)});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectRows(object.child(i), zone);
}

void RoomSurvey::Walk(platform::GameObject& object, const Room* shown) {
    if (object.destroyed())
        return;
    // The other rooms are not played.
    if (const Room* other = object.GetComponent<Room>(); other != nullptr && other != shown)
        return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component& c = object.component(i);
        if (typeid(c) == typeid(Player)) {
            if (!player || object.activeInHierarchy())
                player = static_cast<Player*>(&c);
            continue;
        }
        if (Take(c, popupZones)) {
            auto& zone = static_cast<OpenPopupZone&>(c);
            if (const Popup* popup = zone.TargetPopup())
                CollectRows(popup->gameObject(), zone);
            continue;
        }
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
