// The paying zone of the next-level bank: from the first physics step in which the player stands
// in it, it takes a tenth of the bank's target (rounded up, never more than the player's coins nor
// than what is missing) from GameVariables per cooldown and pays it into the NextLevelBank, with a
// medium haptic pulse and a money note flying from the player to the take point.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace gf {

class NextLevelBank;

class SpendMoneyToBankArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_takePoint", &SpendMoneyToBankArea::_takePoint);
        f("_bank", &SpendMoneyToBankArea::_bank);
        f("_spendMoneyCollDown", &SpendMoneyToBankArea::_spendMoneyCollDown);
        f("_moveMoneyDuration", &SpendMoneyToBankArea::_moveMoneyDuration);
        f("_flyHight", &SpendMoneyToBankArea::_flyHight);
        f("_hightCurve", &SpendMoneyToBankArea::_hightCurve);
    }

    // One payment towards `targetSum` with `currentSum` paid and `coins` at hand: a tenth of the
    // target rounded up, cut to the coins and to what is missing.
    static int PaymentSize(int targetSum, int currentSum, int coins);

    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

  private:
    platform::Routine AddMoneyInBank(platform::Transform& pos);

    // Scene configuration.
    platform::GameObject* _takePoint = nullptr;
    NextLevelBank* _bank = nullptr;
    float _spendMoneyCollDown = 0.1f;
    float _moveMoneyDuration = 0.5f;
    float _flyHight = 1.5f;
    platform::Curve _hightCurve;

    // State.
    float _spendColldownTimer = 0.0f;
};

}  // namespace gf
