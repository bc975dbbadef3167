// What the automatic player can see of the room being played: its player, machines, zones, money
// piles, upgrade zones and the interface's popups, found by walking the scene tree: the whole tree
// but the other rooms the first time, the room alone afterwards (the popups stay). Lists hold
// handles, resolved on use; a survey is taken again when the room changes or the scene's structure
// has changed and a moment has passed, so a frame costs nothing while nothing new appears. The
// lists keep their capacity from one survey to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace gf {

class CashMachine;
class CollectableMoneySet;
class DestroyItemsArea;
class DetectCashWorkerArea;
class DyeMachine;
class ExtractClothesItemArea;
class ExtractDyeItemArea;
class ExtractItemToOrderArea;
class GetItemArea;
class HangerMachine;
class MachineActivator;
class OpenPopupZone;
class Player;
class PrintMachine;
class Room;
class SpendMoneyArea;
class SpendMoneyToBankArea;
class StartMoney;
class StartPopup;
class TakeMoneyArea;
class VariableUpgradePanel;
class WinPopup;

class RoomSurvey {
  public:
    // Game seconds between two surveys while the scene's structure keeps changing.
    static constexpr double kResurveyInterval = 2.0;

    // Surveys again if the room shown changed, or the structure changed and kResurveyInterval
    // has passed since the last survey. True if it did.
    bool Refresh(platform::World& world);

    // The room shown: the active Room of the current level (or any active one).
    platform::Ref<Room> room;
    platform::Ref<Player> player;

    std::vector<platform::Ref<DyeMachine>> componentMachines;
    std::vector<platform::Ref<PrintMachine>> deviceMachines;
    std::vector<platform::Ref<HangerMachine>> shelves;
    std::vector<platform::Ref<CashMachine>> desks;
    std::vector<platform::Ref<GetItemArea>> outputZones;
    std::vector<platform::Ref<ExtractDyeItemArea>> boardZones;
    std::vector<platform::Ref<ExtractClothesItemArea>> shelfZones;
    std::vector<platform::Ref<ExtractItemToOrderArea>> orderZones;
    std::vector<platform::Ref<DetectCashWorkerArea>> workerZones;
    std::vector<platform::Ref<TakeMoneyArea>> moneyZones;
    std::vector<platform::Ref<SpendMoneyArea>> payZones;
    std::vector<platform::Ref<SpendMoneyToBankArea>> bankZones;
    std::vector<platform::Ref<MachineActivator>> tapStations;
    std::vector<platform::Ref<CollectableMoneySet>> piles;
    std::vector<platform::Ref<StartMoney>> startMoney;
    std::vector<platform::Ref<DestroyItemsArea>> bins;
    std::vector<platform::Ref<OpenPopupZone>> popupZones;
    std::vector<platform::Ref<StartPopup>> startPopups;
    std::vector<platform::Ref<WinPopup>> winPopups;
    // The rows of the popups the upgrade zones open.
    struct UpgradeRow {
        platform::Ref<OpenPopupZone> zone;
        platform::Ref<VariableUpgradePanel> panel;
    };
    std::vector<UpgradeRow> upgradeRows;

  private:
    // Empties the lists; the popups' too with `everything`.
    void Clear(bool everything);
    void Walk(platform::GameObject& object, const Room* shown);
    void CollectRows(platform::GameObject& object, OpenPopupZone& zone);
    const Room* FindShownRoom(platform::World& world) const;

    std::uint64_t structureVersion_ = 0;
    int level_ = 0;
    double surveyedAt_ = -1.0;
    bool surveyed_ = false;
};

}  // namespace gf
