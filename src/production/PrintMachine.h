// A device machine: once created it takes one component from its first coloured input board (and
// one from its second, when its colours level has opened a second colour and one waits there),
// draws them in and half a cooldown later makes a device of its kind and colours (ClothesFactory),
// which grows on its way to the output stack. A device short of its second colour is made in the
// first colour alone, so the machine never waits for a colour nobody makes yet. Its cooldown, its
// capacity and its colours follow three saved upgrade levels. Input zones fill its boards
// (DyeResource), output zones empty its output; shelves and the component machines' activator
// follow its kind and colours.
//
// Each device is carried by a production routine of its own; routines start one cooldown apart
// and may overlap by a frame, so a new one never stops the one before (that would lose a device).
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "production/ClothesFactory.h"
#include "production/Machine.h"

namespace gf {

class DyeResource;
class ItemsStack;
class SaveableVariable;

class PrintMachine : public Machine {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<ClothesFactory>());
        Machine::Fields(f);
        f("_defaultClothesType", &PrintMachine::_defaultClothesType);
        f("_defaultColors", &PrintMachine::_defaultColors, platform::NonEmpty());
        f("_spawnPoint", &PrintMachine::_spawnPoint, platform::Required());
        f("_despawnPoint", &PrintMachine::_despawnPoint, platform::Required());
        f("_goToStackPoint", &PrintMachine::_goToStackPoint, platform::Required());
        f("_dyeResourcesBoards", &PrintMachine::_dyeResourcesBoards,
          platform::Required() | platform::NonEmpty());
        f("_createdItemsStack", &PrintMachine::_createdItemsStack, platform::Required());
        f("_processingItemsStack", &PrintMachine::_processingItemsStack, platform::Required());
        f("_productionAssistantPoint", &PrintMachine::_productionAssistantPoint,
          platform::Required());
        f("_shopAssistantPoint", &PrintMachine::_shopAssistantPoint, platform::Required());
        f("_colorsLevel", &PrintMachine::_colorsLevel, platform::Required());
        f("_speedLevel", &PrintMachine::_speedLevel, platform::Required());
        f("_creatingCooldownBySpeedLevelValues", &PrintMachine::_creatingCooldownBySpeedLevelValues,
          platform::Range(0.01, 3600) | platform::NonEmpty());
        f("_storageLevel", &PrintMachine::_storageLevel, platform::Required());
        f("_storageByLevelValues", &PrintMachine::_storageByLevelValues, platform::NonEmpty());
    }

    // Raised with this machine on every write of ClothesType, also when it did not change.
    platform::Event<PrintMachine&> ChangeCreatingClothesTypeEvent;
    // Raised with this machine on every write of Colors.
    platform::Event<PrintMachine&> ChangeCreatingClothesColorsEvent;

    void Update() override;
    void OnDestroy() override;

    // Creates, then follows its three levels, takes its colours and kind and starts producing.
    void CreateMachine() override;

    // The kind made; WATCH until the machine is created.
    gf::ClothesType ClothesType() const { return _clothesType; }
    void SetClothesType(gf::ClothesType type);
    // One colour per board; null until the machine is created.
    const ColorList& Colors() const { return _colors; }
    // A new list with one entry per board: the given colours, then NONE. Colours and shows the
    // boards (a NONE board is hidden) and announces.
    void SetColors(const std::vector<ColorType>& colors);

    float CreatingCooldown() const { return _creatingCooldown; }
    float NextCreateTimer() const { return _nextCreateTimer; }
    // Where the production and shop assistants would stand (they are not built yet).
    platform::Vec3 ProductionAssistantPoint() const;
    platform::Vec3 ShopAssistantPoint() const;
    // The finished devices, for the output zone.
    ItemsStack& CreatedItemsStack() const { return *_createdItemsStack; }
    // The input boards, one per colour slot.
    const std::vector<DyeResource*>& DyeResourcesBoards() const { return _dyeResourcesBoards; }

    void CollectLevels(std::vector<NamedLevel>& levels) const override {
        levels.push_back({"speed", _speedLevel});
        levels.push_back({"storage", _storageLevel});
        levels.push_back({"colors", _colorsLevel});
    }

  private:
    friend struct PrintMachineTestAccess;

    // A device carries at most a colour pair.
    static constexpr int MaxComponentsPerDevice = 2;

    void ApplyColors();
    void ApplyStorageLevel(int level);
    void OnSpeedLevelChanged(int level);
    void OnColorsLevelChanged(int level);
    // The board of the first colour holds a component.
    bool HasFirstComponent() const;
    DyeResource* FirstColoredBoard() const;
    platform::Routine CreateItemCoroutine();

    // Scene configuration.
    gf::ClothesType _defaultClothesType = gf::ClothesType::WATCH;
    // The machine's colour, then the colour its colours level opens (NONE or absent: none).
    std::vector<ColorType> _defaultColors;
    platform::GameObject* _spawnPoint = nullptr;
    platform::GameObject* _despawnPoint = nullptr;
    platform::GameObject* _goToStackPoint = nullptr;
    std::vector<DyeResource*> _dyeResourcesBoards;
    ItemsStack* _createdItemsStack = nullptr;
    ItemsStack* _processingItemsStack = nullptr;
    platform::GameObject* _productionAssistantPoint = nullptr;
    platform::GameObject* _shopAssistantPoint = nullptr;
    SaveableVariable* _colorsLevel = nullptr;
    SaveableVariable* _speedLevel = nullptr;
    // Seconds per device, by speed level.
    std::vector<float> _creatingCooldownBySpeedLevelValues;
    SaveableVariable* _storageLevel = nullptr;
    // Capacity of the output and of the first board, by storage level.
    std::vector<int> _storageByLevelValues;

    // State.
    gf::ClothesType _clothesType = gf::ClothesType::WATCH;
    ColorList _colors;
    // The first colour alone, for a device made without the later colours.
    ColorList _firstColorOnly;
    float _creatingCooldown = 4.0f;
    float _nextCreateTimer = 0.0f;
    platform::EventToken _speedLevelToken = 0;
    platform::EventToken _storageLevelToken = 0;
    platform::EventToken _colorsLevelToken = 0;
};

}  // namespace gf
