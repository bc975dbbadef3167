#include "shop/SpendMoneyToBankArea.h"

#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/input/Haptics.h"
#include "platform/scene/ComponentRegistry.h"
#include "shop/NextLevelBank.h"
#include "shop/PayingZone.h"

namespace gf {

int SpendMoneyToBankArea::PaymentSize(int targetSum, int currentSum, int coins) {
    return PayingZone::PaymentSize(targetSum, currentSum, coins, 10);
}

void SpendMoneyToBankArea::Update() {
    if (_spendColldownTimer > 0.0f)
        _spendColldownTimer -= time().deltaTime();
}

void SpendMoneyToBankArea::OnTriggerStay(platform::Collider& other) {
    if (_bank->IsTargetSumReached() || _spendColldownTimer > 0.0f)
        return;
    Player* player = PayingZone::PlayerOf(other);
    if (player == nullptr)
        return;
    GameVariables& variables = *GameVariables::Instance();
    const int value = PaymentSize(_bank->TargetSum(), _bank->CurrentSum(), variables.CoinsCount());
    if (value == 0)
        return;
    // The coins taken and the sum paid reach the store in one transaction.
    GameVariables::SaveBatch batch(variables);
    if (!variables.TrySpendCoins(value))
        return;
    _bank->AddMoney(value);
    world().haptics().Pulse(platform::HapticPulse::Medium);
    StartRoutine(AddMoneyInBank(player->transform()));
}

platform::Routine SpendMoneyToBankArea::AddMoneyInBank(platform::Transform& pos) {
    return PayingZone::FlyNote(*this, {&pos, _takePoint, &_spendColldownTimer, _spendMoneyCollDown,
                                       _moveMoneyDuration, _flyHight, &_hightCurve});
}

GF_REGISTER_COMPONENT(SpendMoneyToBankArea);

}  // namespace gf
