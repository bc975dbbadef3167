// The paying zone of a machine for sale (SpendMoneyZone): pays a sixth of the price per cooldown
// into the machine's MachineActivator2, after the player has stood in it for a moment.
#pragma once

#include "shop/SpendMoneyZone.h"

namespace gf {

class MachineActivator2;

class SpendMoneyArea : public SpendMoneyZone {
  public:
    static constexpr int Parts = 6;
    static constexpr float DefaultStartSpendDelay = 0.5f;

    template <class F>
    static void Fields(F& f) {
        SpendMoneyZone::Fields(f);
        f("_machineActivator", &SpendMoneyArea::_machineActivator, platform::Required());
        f("_takePoint", &SpendMoneyArea::_takePoint);
        f("_startSpendDelay", &SpendMoneyArea::_startSpendDelay);
        f("_spendMoneyCollDown", &SpendMoneyArea::_spendMoneyCollDown);
        f("_moveMoneyDuration", &SpendMoneyArea::_moveMoneyDuration);
        f("_flyHight", &SpendMoneyArea::_flyHight);
        f("_hightCurve", &SpendMoneyArea::_hightCurve);
    }

    SpendMoneyArea() : SpendMoneyZone(Parts, DefaultStartSpendDelay) {}

    // One payment towards `cost` with `currentSum` paid and `coins` at hand: a sixth of the cost
    // rounded up, cut to the coins and to what is missing.
    static int PaymentSize(int cost, int currentSum, int coins);

    // The machine for sale it pays into.
    MachineActivator2* Activator() const { return _machineActivator; }

  private:
    bool IsTargetSumReached() const override;
    int TargetSum() const override;
    int TargetCurrentSum() const override;
    void PayIntoTarget(int value) override;
    const char* SpendKind() const override { return "machine"; }
    std::string SpendTargetName() const override;

    MachineActivator2* _machineActivator = nullptr;
};

}  // namespace gf
