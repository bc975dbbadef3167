// The paying zone of a machine for sale: once the player has stood in it for a moment, it takes a
// sixth of the price (rounded up, never more than the player's coins nor than what is missing)
// from GameVariables per cooldown and pays it into the machine's MachineActivator2, with a medium
// haptic pulse and a money note (MoneyFactory) flying from the player to the take point. Leaving
// the zone restarts the wait.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace gf {

class MachineActivator2;

class SpendMoneyArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machineActivator", &SpendMoneyArea::_machineActivator);
        f("_takePoint", &SpendMoneyArea::_takePoint);
        f("_startSpendDelay", &SpendMoneyArea::_startSpendDelay);
        f("_spendMoneyCollDown", &SpendMoneyArea::_spendMoneyCollDown);
        f("_moveMoneyDuration", &SpendMoneyArea::_moveMoneyDuration);
        f("_flyHight", &SpendMoneyArea::_flyHight);
        f("_hightCurve", &SpendMoneyArea::_hightCurve);
    }

    // One payment towards `cost` with `currentSum` paid and `coins` at hand: a sixth of the cost
    // rounded up, cut to the coins and to what is missing.
    static int PaymentSize(int cost, int currentSum, int coins);

    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    platform::Routine AddMoney(platform::Transform& pos);

    // Scene configuration.
    MachineActivator2* _machineActivator = nullptr;
    platform::GameObject* _takePoint = nullptr;
    float _startSpendDelay = 0.5f;
    float _spendMoneyCollDown = 0.1f;
    float _moveMoneyDuration = 0.5f;
    float _flyHight = 1.5f;
    platform::Curve _hightCurve;

    // State.
    float _spendCollDownTimer = 0.0f;
    float _startSpendTimer = 0.0f;
};

}  // namespace gf
