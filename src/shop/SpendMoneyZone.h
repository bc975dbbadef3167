// What the two paying zones do: once the player has stood in the zone for the start delay, it
// takes one part of the target's price (rounded up, never more than the player's coins nor than
// what is missing) from GameVariables per cooldown and pays it into the target, the coins and the
// sum in one store transaction, with a medium haptic pulse and a money note (MoneyFactory) flying
// from the player to the take point. Leaving the zone restarts the delay. While the player stands
// in a zone whose target still misses coins, the zone tells the player it is paying. SpendMoneyArea
// (a machine's MachineActivator2) and SpendMoneyToBankArea (the NextLevelBank) name the target.
#pragma once

#include <string>

#include "core/GameVariables.h"
#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace gf {

class SpendMoneyZone : public platform::Component {
  public:
    // What every zone needs; the derived classes list it first with their own fields.
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
    }

    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  protected:
    // `parts`: the payments a whole price takes; `startSpendDelay`: the seconds in the zone before
    // the first payment (a configuration field where the derived class lists it).
    SpendMoneyZone(int parts, float startSpendDelay);

    // The target the zone pays into.
    virtual bool IsTargetSumReached() const = 0;
    virtual int TargetSum() const = 0;
    virtual int TargetCurrentSum() const = 0;
    virtual void PayIntoTarget(int value) = 0;
    // What the coins paid here are counted as ("machine", "bank"), and the name of what is paid
    // for.
    virtual const char* SpendKind() const = 0;
    virtual std::string SpendTargetName() const = 0;

    // Scene configuration, listed by the derived classes under their type names.
    platform::GameObject* _takePoint = nullptr;
    float _startSpendDelay = 0.0f;
    float _spendMoneyCollDown = 0.1f;
    float _moveMoneyDuration = 0.5f;
    float _flyHight = 1.5f;
    platform::Curve _hightCurve;

  private:
    platform::Routine FlyMoney(platform::Transform& from);

    int _parts = 1;

    // State.
    float _spendCollDownTimer = 0.0f;
    float _startSpendTimer = 0.0f;
};

}  // namespace gf
