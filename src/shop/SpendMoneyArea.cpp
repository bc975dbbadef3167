/*
 * Connects the steps of SpendMoneyZone to a MachineActivator2: the price, the sum paid and each
 * payment go through the activator, so the zone keeps no sum of its own.
 */
#include "shop/SpendMoneyArea.h"

#include "platform/scene/ComponentRegistry.h"
#include "production/Machine.h"
#include "progression/MachineActivator2.h"
#include "shop/PayingZone.h"

namespace gf {

// For a cost of 100 a payment is 17; five make 85, and the sixth is cut to 15.
int SpendMoneyArea::PaymentSize(int cost, int currentSum, int coins) {
    return PayingZone::PaymentSize(cost, currentSum, coins, Parts);
}

bool SpendMoneyArea::IsTargetSumReached() const {
    return _machineActivator->IsTargetSumReached();
}

int SpendMoneyArea::TargetSum() const {
    return _machineActivator->Cost();
}

int SpendMoneyArea::TargetCurrentSum() const {
    return _machineActivator->CurrentSum();
}

std::string SpendMoneyArea::SpendTargetName() const {
    // Without a target machine the coins are recorded under the zone's own name.
    const Machine* machine = _machineActivator->TargetMachine();
    return machine != nullptr ? machine->gameObject().name() : gameObject().name();
}

void SpendMoneyArea::PayIntoTarget(int value) {
    _machineActivator->AddMoney(value);
}

GF_REGISTER_COMPONENT(SpendMoneyArea);

}  // namespace gf
