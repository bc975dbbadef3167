// A buy-by-tap station: a tap on its collider, while the player can afford the price, takes the
// whole price from GameVariables at once and creates the machine. A press held longer than 0.5 s
// of wall-clock time is not a tap. Shows an "affordable" or "too dear" look, following the coins
// on the EventManager bus, and an optional screen-edge arrow placed in the level while affordable.
#pragma once

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/scene/Component.h"
#include "platform/ui/WorldTap.h"

namespace platform {
class GameObject;
class UiText;
}  // namespace platform

namespace gf {

class BorderArrow;
class Machine;

class MachineActivator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_machineSlot", &MachineActivator::_machineSlot, platform::Required());
        f("_cost", &MachineActivator::_cost);
        f("_costTextField", &MachineActivator::_costTextField, platform::Required());
        f("_activeState", &MachineActivator::_activeState, platform::Required());
        f("_deactiveState", &MachineActivator::_deactiveState, platform::Required());
        f("_arrow", &MachineActivator::_arrow);
    }

    // Wall-clock seconds beyond which a press is no tap.
    static constexpr double MaxTapSeconds = 0.5;

    void OnEnable() override;
    void OnDisable() override;
    // Notices a press going down on the activator's collider.
    void Update() override;
    // The press that began on the collider ended on it.
    void OnPress() override;

    // A press on the activator begins and ends (what the pointer hooks call).
    void OnPressBegin();
    void OnPressEnd();

    bool IsActive() const { return _isActive; }
    // The machine a tap buys, and its price.
    Machine* MachineSlot() const { return _machineSlot; }
    int Cost() const { return _cost; }

  private:
    void SetActive();
    void ViewCost();
    void OnChangeCoinsCount(ChangeCoinsCountEvent& evt);

    // Scene configuration.
    Machine* _machineSlot = nullptr;
    int _cost = 0;
    platform::UiText* _costTextField = nullptr;
    platform::GameObject* _activeState = nullptr;
    platform::GameObject* _deactiveState = nullptr;
    BorderArrow* _arrow = nullptr;

    // State.
    bool _isActive = false;
    platform::WorldTap _tap{MaxTapSeconds};
};

}  // namespace gf
