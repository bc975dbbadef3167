// A component machine: once created it makes one component of its colour every cooldown into its
// output stack while the stack has room. Its cooldown and output capacity follow two saved
// upgrade levels. Components come from DyeFactory; carriers empty the output through a transfer
// zone; DyeMachineView and the production bar (IProductionProgress) show its work;
// DyeMachinesActivator opens it with the colour a device machine needs.
#pragma once

#include <vector>

#include "items/ColorType.h"
#include "items/IProductionProgress.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "production/DyeFactory.h"
#include "production/Machine.h"

namespace gf {

class ItemsStack;
class SaveableVariable;

class DyeMachine : public Machine, public IProductionProgress {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<DyeFactory>());
        Machine::Fields(f);
        f("_color", &DyeMachine::_color);
        f("_spawnPoint", &DyeMachine::_spawnPoint, platform::Required());
        f("createdItemsStack", &DyeMachine::createdItemsStack, platform::Required());
        f("_assistantPoint", &DyeMachine::_assistantPoint, platform::Required());
        f("_speedLevel", &DyeMachine::_speedLevel, platform::Required());
        f("_creatingCooldownBySpeedLevelValues", &DyeMachine::_creatingCooldownBySpeedLevelValues,
          platform::Range(0.01, 3600) | platform::NonEmpty());
        f("_storageLevel", &DyeMachine::_storageLevel, platform::Required());
        f("_storageByLevelValues", &DyeMachine::_storageByLevelValues, platform::NonEmpty());
    }

    // Raised with the colour on every write of Color, also when it did not change.
    platform::Event<ColorType> ChangeColorEvent;

    // The output: a component joins it every cooldown; the output zone empties it.
    ItemsStack* createdItemsStack = nullptr;

    void Update() override;
    void OnDestroy() override;

    using Machine::OpenMachine;
    // Takes the colour, then opens as every machine does.
    void OpenMachine(ColorType color);
    // Creates, then makes the first component 4 s later and follows the speed and storage levels.
    void CreateMachine() override;

    ColorType Color() const { return _color; }
    void SetColor(ColorType color);
    // Where a production assistant would stand to collect (production assistants are not built
    // yet).
    platform::Vec3 AssistantPoint() const { return _assistantPoint->transform().position(); }

    // IProductionProgress.
    bool IsWork() const override { return Machine::IsWork(); }
    float CreatingCooldown() const override { return _creatingCooldown; }
    float NextCreateTimer() const override { return _nextCreateTimer; }
    platform::EventToken SubscribeWorkStatusChanged(std::function<void()> handler) override;
    void UnsubscribeWorkStatusChanged(platform::EventToken token) override;

    void CollectLevels(std::vector<NamedLevel>& levels) const override {
        levels.push_back({"speed", _speedLevel});
        levels.push_back({"storage", _storageLevel});
    }

  private:
    friend struct DyeMachineTestAccess;

    void OnSpeedLevelChanged(int level);
    void OnStorageLevelChanged(int level);

    // Scene configuration.
    ColorType _color = ColorType::NONE;
    platform::GameObject* _spawnPoint = nullptr;
    platform::GameObject* _assistantPoint = nullptr;
    SaveableVariable* _speedLevel = nullptr;
    // Seconds per component, by speed level.
    std::vector<float> _creatingCooldownBySpeedLevelValues;
    SaveableVariable* _storageLevel = nullptr;
    // Output capacity, by storage level.
    std::vector<int> _storageByLevelValues;

    // State.
    float _creatingCooldown = 4.0f;
    float _nextCreateTimer = 4.0f;
    platform::EventToken _speedLevelToken = 0;
    platform::EventToken _storageLevelToken = 0;
};

}  // namespace gf
