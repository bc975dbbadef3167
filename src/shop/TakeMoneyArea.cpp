#include "shop/TakeMoneyArea.h"

#include <algorithm>
#include <string>

#include "core/GameVariables.h"
#include "items/CollectableItem.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "shop/CashDeskMoneyPile.h"
#include "shop/Money.h"

namespace gf {

namespace {

// Money flies to a point this high above the player's feet.
constexpr float kTargetHeight = 1.0f;

}  // namespace

void TakeMoneyArea::Awake() {
    _currentItemCooldown = _extractItemCollDown;
}

void TakeMoneyArea::Update() {
    if (_timer <= 0.0f)
        return;
    const float dt = time().deltaTime();
    _timer -= dt;
    if (_currentItemCooldown < _extractItemCollDown) {
        _currentItemCooldown =
            std::clamp(_currentItemCooldown + _currentItemCooldown * _cooldownDecreasePercent * dt,
                       0.0f, _extractItemCollDown);
    }
}

void TakeMoneyArea::OnTriggerStay(platform::Collider& other) {
    if (moneyStack->IsEmpty() || _timer > 0.0f)
        return;
    Player* player = other.GetComponentOnBody<Player>();
    if (player == nullptr)
        return;
    StartRoutine(ExtractMoneyItem(player->gameObject().id()));
}

platform::Vec3 TakeMoneyArea::FlightStart(const CollectableItem& item) const {
    if (_moneyPile != nullptr && _moneyPile->ShownNotes() > 0)
        return _moneyPile->Note(_moneyPile->ShownNotes() - 1).transform().position();
    return item.transform().position();
}

platform::Routine TakeMoneyArea::ExtractMoneyItem(platform::ObjectId target) {
    if (moneyStack->IsEmpty())
        co_return;
    // Read before the item leaves the stack: the pile then takes its notes away.
    const platform::Vec3 start = FlightStart(*moneyStack->Items().Head());
    CollectableItem* item = nullptr;
    if (!moneyStack->TryExtract(item))
        co_return;
    Money* money = item->gameObject().GetComponent<Money>();
    if (money == nullptr)
        co_return;
    // A desk's pile drew it while it waited; from here on it flies as itself.
    money->SetModelShown(true);
    // The cooldown starts before the first wait, so the next physics step already sees it.
    _timer = _currentItemCooldown;
    _currentItemCooldown -= _currentItemCooldown * _cooldownDecreasePercent;

    platform::Transform& note = item->transform();
    note.SetPosition(start);
    platform::Vec3 end = start;
    float elapsed = 0.0f;
    while (elapsed < _moveMoneyDuration) {
        elapsed += time().deltaTime();
        const float progress = elapsed / _moveMoneyDuration;
        // Read every frame: the note follows the walking player, and lands where it left it.
        if (const platform::GameObject* player = world().Resolve(target))
            end = player->transform().position() + platform::Vec3(0.0f, kTargetHeight, 0.0f);
        platform::Vec3 at = start + (end - start) * std::min(progress, 1.0f);
        at.y += _flyHight * _hightCurve.Evaluate(progress);
        note.SetPosition(at);
        co_await platform::Wait::NextFrame();
    }

    const int cost = money->Cost();
    log().Line("Add money: " + std::to_string(cost));
    GameVariables::RequireInstance().EarnCoins(cost, "sale", gameObject().Path());
    world().audio().Play(platform::Sound::PickUp);
    money->Destroy();
}

GF_REGISTER_COMPONENT(TakeMoneyArea);

}  // namespace gf
