/*
 * Runs a payment from the trigger callbacks: each physics step with the player inside passes the
 * target, cooldown and start-delay checks in turn before coins are taken. Update runs the cooldown
 * down, while the derived class supplies the target through the virtual methods. The two timers
 * are separate: leaving resets the start delay but not the cooldown.
 */
#include "shop/SpendMoneyZone.h"

#include <cassert>

#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Time.h"
#include "platform/input/Haptics.h"
#include "shop/PayingZone.h"

namespace gf {

SpendMoneyZone::SpendMoneyZone(int parts, float startSpendDelay)
    : _startSpendDelay(startSpendDelay), _parts(parts) {
    assert(parts > 0 && "a price is paid in at least one part");
}

void SpendMoneyZone::Update() {
    if (_spendCollDownTimer > 0.0f)
        _spendCollDownTimer -= time().deltaTime();
}

void SpendMoneyZone::OnTriggerStay(platform::Collider& other) {
    if (IsTargetSumReached())
        return;
    Player* player = PayingZone::PlayerOf(other);
    if (player == nullptr)
        return;
    // Comes before the timer checks, so the player counts as paying during the waits too.
    player->MarkPaying();
    if (_spendCollDownTimer > 0.0f)
        return;
    // With a start delay of 0 this is never true, and the first step can pay.
    if (_startSpendTimer < _startSpendDelay) {
        _startSpendTimer += time().deltaTime();
        return;
    }
    GameVariables& variables = GameVariables::RequireInstance();
    const int value =
        PayingZone::PaymentSize(TargetSum(), TargetCurrentSum(), variables.CoinsCount(), _parts);
    // Without coins there is nothing to pay; the next step tries again.
    if (value == 0)
        return;
    // The coins taken and the sum paid reach the store in one transaction.
    GameVariables::SaveBatch batch(variables);
    if (!variables.TrySpendCoins(value, SpendKind(), SpendTargetName()))
        return;
    StartRoutine(FlyMoney(player->transform()));
    world().haptics().Pulse(platform::HapticPulse::Medium);
    world().audio().Play(platform::Sound::PayTick);
    PayIntoTarget(value);
}

void SpendMoneyZone::OnTriggerExit(platform::Collider& other) {
    if (PayingZone::PlayerOf(other) != nullptr)
        _startSpendTimer = 0.0f;
}

// FlyNote gets the cooldown timer by address; this class itself only counts it down or tests it.
platform::Routine SpendMoneyZone::FlyMoney(platform::Transform& from) {
    return PayingZone::FlyNote(*this, {&from, _takePoint, &_spendCollDownTimer, _spendMoneyCollDown,
                                       _moveMoneyDuration, _flyHight, &_hightCurve});
}

}  // namespace gf
