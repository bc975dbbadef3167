/*
 * Sells the levels of a target one at a time, with the target's current level as the index into
 * the price list. Two flags gate a sale: _isOn, which waits for the previous machine, and
 * _isActive, which follows the coins. A press travels from Update through _tap to OnPressEnd,
 * which spends the coins and calls Upgrade; that raises the level and then either shows the next
 * price or switches the station off. NextCost is the one source of the price for the look, the
 * text and the purchase.
 */
#include "progression/MachineUpgrader.h"

#include <iostream>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "core/IUpgreadable.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Time.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"
#include "production/Machine.h"
#include "ui/AbbrevationUtility.h"

namespace gf {

void MachineUpgrader::Start() {
    IUpgreadable* target = Target();
    if (target == nullptr) {
        std::cerr << "MachineUpgrader: " << gameObject().Path()
                  << ": _upreadableObjectLink names nothing to upgrade; the station stays off\n";
        SetIsOn(false);
        return;
    }
    // Prices are indexed from level 0, so a target with a maximum of 3 needs three. With only two,
    // level 2 shows "-" and a tap there gives the failure pulse.
    if (_cost.size() < static_cast<std::size_t>(target->MaxLevel())) {
        std::cerr << "MachineUpgrader: " << gameObject().Path() << ": _cost has " << _cost.size()
                  << " prices but the target goes up to " << target->MaxLevel()
                  << "; the levels without a price are not for sale\n";
    }
    if (target->Level() >= target->MaxLevel()) {
        // Leaves before anything is subscribed, so _started stays false and OnDestroy has nothing
        // to undo.
        gameObject().SetActive(false);  // bought out in an earlier session
        return;
    }
    SetActive();
    ViewCost();
    // A machine that already exists is checked directly, as the subscription below only covers a
    // creation still to come.
    SetIsOn(_previousMachine == nullptr || _previousMachine->IsCreated());
    EventManager::AddListener(this, &MachineUpgrader::OnChangeCoinsCount);
    if (_previousMachine != nullptr) {
        _previousMachineToken = _previousMachine->CreateMachineEvent.Subscribe(
            this, &MachineUpgrader::OnPreviousMachineCreated);
    }
    _started = true;
}

void MachineUpgrader::OnDestroy() {
    if (!_started)
        return;
    EventManager::RemoveListener(this, &MachineUpgrader::OnChangeCoinsCount);
    // A token other than 0 implies a previous machine, since Start subscribes only when there is
    // one.
    if (_previousMachineToken != 0)
        _previousMachine->CreateMachineEvent.Unsubscribe(_previousMachineToken);
    _previousMachineToken = 0;
    _started = false;
}

void MachineUpgrader::Update() {
    // The engine reports a press once it ends; its beginning is seen here.
    if (_isOn && input().GetPointerDown() && platform::WorldTap::IsPointerOver(*this))
        OnPressBegin();
}

void MachineUpgrader::OnPress() {
    OnPressEnd();
}

void MachineUpgrader::OnPressBegin() {
    // Update has tested this already, but the method is public and can be called directly.
    if (!_isOn)
        return;
    _tap.Begin(time().WallSeconds());
}

void MachineUpgrader::OnPressEnd() {
    if (!_tap.End(time().WallSeconds()) || !_isOn)
        return;  // no press began here, or a long one
    GameVariables& variables = *GameVariables::Instance();
    IUpgreadable* target = Target();
    const int cost = NextCost();
    // The test for cost >= 0 must stay: NextCost returns -1 when nothing is for sale, and any
    // balance of 0 or more would pass the coin comparison.
    if (target != nullptr && _isActive && cost >= 0 && variables.CoinsCount() >= cost) {
        // The coins and the raised level land in the store together.
        GameVariables::SaveBatch batch(variables);
        variables.TrySpendCoins(cost, "upgrade", gameObject().name());
        Upgrade(*target);
        return;
    }
    world().haptics().Pulse(platform::HapticPulse::Failure);
}

void MachineUpgrader::Upgrade(IUpgreadable& target) {
    world().haptics().Pulse(platform::HapticPulse::Success);
    world().audio().Play(platform::Sound::Buy);
    target.SetLevel(target.Level() + 1);
    if (target.Level() < target.MaxLevel()) {
        ViewCost();
        // The coins were spent before the level rose, so affordability has to be judged again
        // against the new price. With prices 50 and 100 and 120 coins, the first purchase leaves
        // 70 and the station turns to its inactive look.
        SetActive();
        return;
    }
    gameObject().SetActive(false);  // nothing left to buy here
}

IUpgreadable* MachineUpgrader::Target() const {
    // The link is resolved on each call and can yield nullptr, so callers check the result before
    // using it.
    return world().Resolve(_upreadableObjectLink);
}

int MachineUpgrader::NextCost() const {
    const IUpgreadable* target = Target();
    if (target == nullptr || target->Level() >= target->MaxLevel())
        return -1;
    const auto level = static_cast<std::size_t>(target->Level());
    // With prices 50, 100 and 200 and a maximum of 3, level 1 costs 100.
    return level < _cost.size() ? _cost[level] : -1;
}

void MachineUpgrader::SetIsOn(bool isOn) {
    _isOn = isOn;
    if (_body != nullptr)
        _body->SetActive(isOn);
    // Drops a press already under way, so it can't complete as a purchase if the station is
    // switched on again before release.
    if (!isOn)
        _tap.Cancel();
}

void MachineUpgrader::SetActive() {
    const int cost = NextCost();
    // Without a price the station counts as inactive however many coins there are.
    _isActive = cost >= 0 && GameVariables::Instance()->CoinsCount() >= cost;
    if (_activeState != nullptr)
        _activeState->SetActive(_isActive);
    if (_deactiveState != nullptr)
        _deactiveState->SetActive(!_isActive);
}

void MachineUpgrader::ViewCost() {
    const int cost = NextCost();
    _costTextField->SetText(
        cost >= 0 ? AbbrevationUtility::AbbreviateNumber(static_cast<float>(cost)) : "-");
}

void MachineUpgrader::OnChangeCoinsCount(ChangeCoinsCountEvent&) {
    SetActive();
}

void MachineUpgrader::OnPreviousMachineCreated(Machine&) {
    // Only the body needs switching on: Start has already set the price, and coin events have kept
    // the look current while the station was off.
    SetIsOn(true);
}

GF_REGISTER_COMPONENT(MachineUpgrader);

}  // namespace gf
