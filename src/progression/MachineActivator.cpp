/*
 * Turns a short press into the purchase of a machine. Update records the beginning of a press in
 * _tap, OnPress ends it, and OnPressEnd pays and creates the machine in one go. Separately,
 * SetActive compares the coins with the price on enabling and on coin changes, and drives the two
 * looks and the arrow from the result.
 */
#include "progression/MachineActivator.h"

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "guidance/BorderArrow.h"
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

void MachineActivator::OnEnable() {
    if (_arrow != nullptr)
        _arrow->SetTarget(&transform());
    // Coin changes go unheard while disabled, so the look is worked out afresh here; this also
    // brings back an arrow that OnDisable hid, if the price is affordable.
    SetActive();
    ViewCost();
    EventManager::AddListener(this, &MachineActivator::OnChangeCoinsCount);
}

void MachineActivator::OnDisable() {
    EventManager::RemoveListener(this, &MachineActivator::OnChangeCoinsCount);
    if (_arrow != nullptr)
        _arrow->gameObject().SetActive(false);
}

void MachineActivator::Update() {
    // The engine reports a press once it ends; its beginning is seen here.
    if (input().GetPointerDown() && platform::WorldTap::IsPointerOver(*this))
        OnPressBegin();
}

void MachineActivator::OnPress() {
    OnPressEnd();
}

void MachineActivator::OnPressBegin() {
    _tap.Begin(time().WallSeconds());
}

void MachineActivator::OnPressEnd() {
    // Returning before the failure pulse keeps a long press silent; that pulse answers a real tap
    // that can't buy.
    if (!_tap.End(time().WallSeconds()))
        return;  // no press began here, or a long one
    GameVariables& variables = GameVariables::RequireInstance();
    // The balance is read again because _isActive is only as fresh as the last SetActive. A price
    // of 100 is met by exactly 100 coins.
    if (_isActive && variables.CoinsCount() >= _cost) {
        // The coins and the machine's new state land in the store together.
        GameVariables::SaveBatch batch(variables);
        variables.TrySpendCoins(_cost, "machine", _machineSlot->gameObject().name());
        world().haptics().Pulse(platform::HapticPulse::Success);
        world().audio().Play(platform::Sound::Buy);
        _machineSlot->CreateMachine();
        return;
    }
    world().haptics().Pulse(platform::HapticPulse::Failure);
}

void MachineActivator::SetActive() {
    _isActive = GameVariables::RequireInstance().CoinsCount() >= _cost;
    _activeState->SetActive(_isActive);
    _deactiveState->SetActive(!_isActive);
    if (_arrow != nullptr)
        _arrow->gameObject().SetActive(_isActive);
}

void MachineActivator::ViewCost() {
    _costTextField->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(_cost)));
}

void MachineActivator::OnChangeCoinsCount(ChangeCoinsCountEvent&) {
    SetActive();
}

GF_REGISTER_COMPONENT(MachineActivator);

}  // namespace gf
