/*
 * Connects the steps of SpendMoneyZone to a NextLevelBank, which holds both the target and the sum
 * paid.
 */
#include "shop/SpendMoneyToBankArea.h"

#include "platform/scene/ComponentRegistry.h"
#include "shop/NextLevelBank.h"
#include "shop/PayingZone.h"

namespace gf {

// For a target of 95 a payment is 10, since 9.5 is rounded up; nine make 90, and the tenth is cut
// to 5.
int SpendMoneyToBankArea::PaymentSize(int targetSum, int currentSum, int coins) {
    return PayingZone::PaymentSize(targetSum, currentSum, coins, Parts);
}

bool SpendMoneyToBankArea::IsTargetSumReached() const {
    return _bank->IsTargetSumReached();
}

int SpendMoneyToBankArea::TargetSum() const {
    return _bank->TargetSum();
}

int SpendMoneyToBankArea::TargetCurrentSum() const {
    return _bank->CurrentSum();
}

std::string SpendMoneyToBankArea::SpendTargetName() const {
    return _bank->gameObject().name();
}

void SpendMoneyToBankArea::PayIntoTarget(int value) {
    _bank->AddMoney(value);
}

GF_REGISTER_COMPONENT(SpendMoneyToBankArea);

}  // namespace gf
