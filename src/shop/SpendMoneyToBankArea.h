// The paying zone of the next-level bank (SpendMoneyZone): pays a tenth of the bank's target per
// cooldown into the NextLevelBank, from the first physics step in which the player stands in it.
#pragma once

#include "shop/SpendMoneyZone.h"

namespace gf {

class NextLevelBank;

class SpendMoneyToBankArea : public SpendMoneyZone {
  public:
    static constexpr int Parts = 10;

    template <class F>
    static void Fields(F& f) {
        SpendMoneyZone::Fields(f);
        f("_takePoint", &SpendMoneyToBankArea::_takePoint);
        f("_bank", &SpendMoneyToBankArea::_bank, platform::Required());
        f("_spendMoneyCollDown", &SpendMoneyToBankArea::_spendMoneyCollDown);
        f("_moveMoneyDuration", &SpendMoneyToBankArea::_moveMoneyDuration);
        f("_flyHight", &SpendMoneyToBankArea::_flyHight);
        f("_hightCurve", &SpendMoneyToBankArea::_hightCurve);
    }

    // No start delay.
    SpendMoneyToBankArea() : SpendMoneyZone(Parts, 0.0f) {}

    // One payment towards `targetSum` with `currentSum` paid and `coins` at hand: a tenth of the
    // target rounded up, cut to the coins and to what is missing.
    static int PaymentSize(int targetSum, int currentSum, int coins);

    // The bank it pays into.
    NextLevelBank* Bank() const { return _bank; }

  private:
    bool IsTargetSumReached() const override;
    int TargetSum() const override;
    int TargetCurrentSum() const override;
    void PayIntoTarget(int value) override;
    const char* SpendKind() const override { return "bank"; }
    std::string SpendTargetName() const override;

    NextLevelBank* _bank = nullptr;
};

}  // namespace gf
