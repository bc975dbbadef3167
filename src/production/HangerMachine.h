// A shelf of the shop floor: holds finished devices for customers. Sells the kind and colours of
// its device machine (PrintMachine) and follows every change of them; its capacity, board width
// and stand model follow a saved storage level. Carriers put devices on it through its transfer
// zone, customers take them one at a time; every device added is announced so that a customer
// can be sent for it. The shelf's viewers and zone watch its notifications (so would a shop
// assistant: not built yet).
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"

namespace gf {

class Clothes;
class ItemsStack;
class PrintMachine;
class SaveableVariable;

class HangerMachine : public Machine {
  public:
    template <class F>
    static void Fields(F& f) {
        Machine::Fields(f);
        f("_printMachine", &HangerMachine::_printMachine);
        f("_itemsStack", &HangerMachine::_itemsStack, platform::Required());
        f("_tabel", &HangerMachine::_tabel, platform::Required());
        f("_takeClothesPoint", &HangerMachine::_takeClothesPoint, platform::Required());
        f("_assistantPoint", &HangerMachine::_assistantPoint, platform::Required());
        f("_storageLevel", &HangerMachine::_storageLevel, platform::Required());
        f("_storageByLevelValues", &HangerMachine::_storageByLevelValues, platform::NonEmpty());
        f("_tabelScaleByStorageLevelValues", &HangerMachine::_tabelScaleByStorageLevelValues,
          platform::NonEmpty());
        f("_tabelModelsByStorageLevelValues", &HangerMachine::_tabelModelsByStorageLevelValues);
    }

    // Raised with the kind on every write of ClothesType, also when it did not change.
    platform::Event<gf::ClothesType> ChangeClothesTypeEvent;
    // Raised with the list on every write of Colors.
    platform::Event<const ColorList&> ChangeColorsEvent;
    // Raised with the capacity on every write of MaxClothesCount.
    platform::Event<int> ChangeMaxClothesCountEvent;
    // Raised with the device count after every add and every take.
    platform::Event<int> ChangeClothesCountEvent;
    // Raised with this shelf after every device added.
    platform::Event<HangerMachine&> AddClothesEvent;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Creates, then follows the storage level; works while the shelf has a free place.
    void CreateMachine() override;

    // Puts the device on the shelf; a full shelf ignores it and announces nothing.
    void AddClothes(Clothes& clothes);
    // The device the shelf gives up, or nullptr when it is empty.
    Clothes* ExtractClothes();

    gf::ClothesType ClothesType() const { return _clothesType; }
    // Null until the device machine has colours.
    const ColorList& Colors() const { return _colors; }
    bool IsFool() const;
    int ClothesCount() const;
    int MaxClothesCount() const { return _maxClothesCount; }
    // Sets the capacity of the shelf's stack and announces it; the working flag waits for the
    // next add or take.
    void SetMaxClothesCount(int count);

    // Where a customer stands to take a device, and where a shop assistant would stand to deliver
    // (shop assistants are not built yet).
    platform::Vec3 TakeClothesPoint() const;
    platform::Vec3 AssistantPoint() const;

    void CollectLevels(std::vector<NamedLevel>& levels) const override {
        levels.push_back({"storage", _storageLevel});
    }

  private:
    void SetClothesType(gf::ClothesType type);
    void SetColors(ColorList colors);
    void ApplyStorageLevel(int level);
    void OnPreviousMachineCreated(Machine& previous);
    void OnCreatingClothesTypeChanged(PrintMachine& machine);
    void OnCreatingClothesColorsChanged(PrintMachine& machine);

    // Scene configuration.
    PrintMachine* _printMachine = nullptr;
    ItemsStack* _itemsStack = nullptr;
    platform::GameObject* _tabel = nullptr;
    platform::GameObject* _takeClothesPoint = nullptr;
    platform::GameObject* _assistantPoint = nullptr;
    SaveableVariable* _storageLevel = nullptr;
    std::vector<int> _storageByLevelValues;
    std::vector<float> _tabelScaleByStorageLevelValues;
    std::vector<platform::GameObject*> _tabelModelsByStorageLevelValues;

    // State.
    int _maxClothesCount = 6;
    gf::ClothesType _clothesType = gf::ClothesType::WATCH;
    ColorList _colors;
    platform::EventToken _previousMachineToken = 0;
    platform::EventToken _clothesTypeToken = 0;
    platform::EventToken _clothesColorsToken = 0;
    platform::EventToken _storageLevelToken = 0;
};

}  // namespace gf
