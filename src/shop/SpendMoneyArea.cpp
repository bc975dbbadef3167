#include "shop/SpendMoneyArea.h"

#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/input/Haptics.h"
#include "platform/scene/ComponentRegistry.h"
#include "progression/MachineActivator2.h"
#include "shop/PayingZone.h"

namespace gf {

int SpendMoneyArea::PaymentSize(int cost, int currentSum, int coins) {
    return PayingZone::PaymentSize(cost, currentSum, coins, 6);
}

void SpendMoneyArea::Update() {
    if (_spendCollDownTimer > 0.0f)
        _spendCollDownTimer -= time().deltaTime();
}

void SpendMoneyArea::OnTriggerStay(platform::Collider& other) {
    if (_machineActivator->IsTargetSumReached() || _spendCollDownTimer > 0.0f)
        return;
    Player* player = PayingZone::PlayerOf(other);
    if (player == nullptr)
        return;
    if (_startSpendTimer < _startSpendDelay) {
        _startSpendTimer += time().deltaTime();
        return;
    }
    GameVariables& variables = *GameVariables::Instance();
    const int value = PaymentSize(_machineActivator->Cost(), _machineActivator->CurrentSum(),
                                  variables.CoinsCount());
    if (value == 0)
        return;
    // The coins taken and the sum paid reach the store in one transaction.
    GameVariables::SaveBatch batch(variables);
    if (!variables.TrySpendCoins(value))
        return;
    StartRoutine(AddMoney(player->transform()));
    world().haptics().Pulse(platform::HapticPulse::Medium);
    _machineActivator->AddMoney(value);
}

void SpendMoneyArea::OnTriggerExit(platform::Collider& other) {
    if (PayingZone::PlayerOf(other) != nullptr)
        _startSpendTimer = 0.0f;
}

platform::Routine SpendMoneyArea::AddMoney(platform::Transform& pos) {
    return PayingZone::FlyNote(*this, {&pos, _takePoint, &_spendCollDownTimer, _spendMoneyCollDown,
                                       _moveMoneyDuration, _flyHight, &_hightCurve});
}

GF_REGISTER_COMPONENT(SpendMoneyArea);

}  // namespace gf
