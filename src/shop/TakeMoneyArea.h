// The take-money zone beside a cash desk: while the player (Player) stands in it, the money items
// of the desk's money stack fly to the player one at a time, each shown as it leaves (the desk's
// pile hid it while it waited) and credited to the coins (GameVariables) when its flight ends. The
// wait between two items shrinks by a tenth with every item taken and slowly grows back, never past
// its configured length, while the zone is cooling down. Works on the bodies reported by its
// trigger collider. A flight starts at the top of the desk's pile of notes (CashDeskMoneyPile)
// when the zone is given one.
#pragma once

#include "core/GameVariables.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Routine.h"

namespace gf {

class CashDeskMoneyPile;
class CollectableItem;
class ItemsStack;

class TakeMoneyArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("moneyStack", &TakeMoneyArea::moneyStack);
        f("_moneyPile", &TakeMoneyArea::_moneyPile);
        f("_extractItemCollDown", &TakeMoneyArea::_extractItemCollDown);
        f("_moveMoneyDuration", &TakeMoneyArea::_moveMoneyDuration);
        f("_flyHight", &TakeMoneyArea::_flyHight);
        f("_hightCurve", &TakeMoneyArea::_hightCurve);
    }

    // The stack the zone empties: its cash desk's money.
    ItemsStack* moneyStack = nullptr;

    void Awake() override;
    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

    // Seconds before the next money item may leave, and the wait the next item will start.
    float Timer() const { return _timer; }
    float CurrentItemCooldown() const { return _currentItemCooldown; }

  private:
    // Flies the first money item to the object `target` and credits it. Several flights run side
    // by side.
    platform::Routine ExtractMoneyItem(platform::ObjectId target);
    // Where the next item's flight starts: the top of the desk's pile of notes while it shows
    // some (the waiting items are hidden in their stack's slots), else the item itself.
    platform::Vec3 FlightStart(const CollectableItem& item) const;

    // Scene configuration. The pile is optional: a zone without one flies items from their slots.
    CashDeskMoneyPile* _moneyPile = nullptr;
    float _extractItemCollDown = 0.2f;
    float _moveMoneyDuration = 0.5f;
    float _flyHight = 1.5f;
    platform::Curve _hightCurve{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, true};
    // How much the wait shrinks with each item, and how fast it grows back.
    const float _cooldownDecreasePercent = 0.1f;

    // State.
    float _timer = 0.0f;
    float _currentItemCooldown = 0.2f;
};

}  // namespace gf
