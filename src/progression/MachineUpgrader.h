// A tap-to-buy upgrade station in the world: once its previous machine is created it shows its
// body and the price of the next level of its target (an IUpgreadable, such as a machine's speed
// level), and a short tap while the player can afford that price takes the coins and raises the
// level. A press held longer than 0.5 s of wall-clock time is not a tap. An "affordable" or "too
// dear" look follows the coins on the EventManager bus; at the target's maximum the station hides
// itself for good.
#pragma once

#include <vector>

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/WorldTap.h"

namespace platform {
class GameObject;
class UiText;
}  // namespace platform

namespace gf {

class IUpgreadable;
class Machine;

class MachineUpgrader : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_upreadableObjectLink", &MachineUpgrader::_upreadableObjectLink);
        f("_previousMachine", &MachineUpgrader::_previousMachine);
        f("_cost", &MachineUpgrader::_cost);
        f("_body", &MachineUpgrader::_body);
        f("_costTextField", &MachineUpgrader::_costTextField, platform::Required());
        f("_activeState", &MachineUpgrader::_activeState);
        f("_deactiveState", &MachineUpgrader::_deactiveState);
    }

    // Wall-clock seconds beyond which a press is no tap.
    static constexpr double MaxTapSeconds = 0.5;

    void Start() override;
    void OnDestroy() override;
    // Notices a press going down on the station's collider.
    void Update() override;
    // The press that began on the collider ended on it.
    void OnPress() override;

    // A press on the station begins and ends (what the pointer hooks call).
    void OnPressBegin();
    void OnPressEnd();

    bool IsOn() const { return _isOn; }
    bool IsActive() const { return _isActive; }

  private:
    IUpgreadable* Target() const;
    // The price of the next level, or -1 at the maximum or past the price list.
    int NextCost() const;
    void SetIsOn(bool isOn);
    void SetActive();
    void ViewCost();
    void Upgrade(IUpgreadable& target);
    void OnChangeCoinsCount(ChangeCoinsCountEvent& evt);
    void OnPreviousMachineCreated(Machine& machine);

    // Scene configuration. The link names the object carrying the IUpgreadable component.
    platform::Ref<IUpgreadable> _upreadableObjectLink;
    Machine* _previousMachine = nullptr;
    std::vector<int> _cost;  // price of the next level, by the current level
    platform::GameObject* _body = nullptr;
    platform::UiText* _costTextField = nullptr;
    platform::GameObject* _activeState = nullptr;
    platform::GameObject* _deactiveState = nullptr;

    // State.
    bool _isOn = false;
    bool _isActive = false;
    bool _started = false;
    platform::WorldTap _tap{MaxTapSeconds};
    platform::EventToken _previousMachineToken = 0;
};

}  // namespace gf
