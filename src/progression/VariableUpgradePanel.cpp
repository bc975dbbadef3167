/*
 * Sells the next step of a saved variable for coins and keeps one panel's texts, bar and button in
 * line with it. The variable's current value is the index of the next price. A click spends the
 * coins and raises the value, and the value's event then redraws everything; a coin change redraws
 * only the button. Start must have run before a click or a re-enable has any effect.
 */
#include "progression/VariableUpgradePanel.h"

#include <cassert>
#include <iostream>
#include <string>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/input/Haptics.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/SmoothSlider.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "ui/AbbrevationUtility.h"

namespace gf {

void VariableUpgradePanel::Start() {
    _gameVariables = GameVariables::Instance();
    assert(_gameVariables != nullptr && "upgrade panels need the GameVariables");
    _variable->Initialize();
    // One price is needed for each step: a maximum of 5 takes five prices, at indices 0 to 4.
    if (_costValues.size() < static_cast<std::size_t>(_variable->MaxValue())) {
        std::cerr << "VariableUpgradePanel: " << gameObject().Path() << ": _costValues has "
                  << _costValues.size() << " prices but _variable goes up to "
                  << _variable->MaxValue() << "; the steps without a price are not for sale\n";
    }
    EventManager::AddListener(this, &VariableUpgradePanel::OnChangeCoinsCount);
    _valueToken =
        _variable->ValueChangedEvent.Subscribe(this, &VariableUpgradePanel::OnValueChanged);
    RefreshView();
    RefreshButton();
    // RefreshView has just set the bar through SetValue, which glides; this puts it at the value
    // at once for the first showing.
    if (_progressSlider != nullptr)
        _progressSlider->HardSetValue(GetUpgradeProgress());
    _clickToken = _upgreadButton->onClick.Subscribe(this, &VariableUpgradePanel::Upgrade);
    _started = true;
}

void VariableUpgradePanel::OnEnable() {
    // Until Start has initialized the variable there is no value to show, so an earlier enable is
    // skipped.
    if (_started && _progressSlider != nullptr)
        _progressSlider->HardSetValue(GetUpgradeProgress());
}

void VariableUpgradePanel::OnDestroy() {
    // A panel that was never shown has subscribed to nothing.
    if (!_started)
        return;
    EventManager::RemoveListener(this, &VariableUpgradePanel::OnChangeCoinsCount);
    _variable->ValueChangedEvent.Unsubscribe(_valueToken);
    _upgreadButton->onClick.Unsubscribe(_clickToken);
    _started = false;
}

void VariableUpgradePanel::Upgrade() {
    if (!_started || !HasNextPrice())
        return;
    // The coins taken and the raised value land in the store together, or neither does.
    GameVariables::SaveBatch batch(*_gameVariables);
    // The spend comes before the raise, so a refused payment leaves the value as it was.
    if (!_gameVariables->TrySpendCoins(NextPrice(), _variable->SpendKind(),
                                       _variable->gameObject().Path()))
        return;
    // No redraw is needed here: the value's change event brings it about through OnValueChanged.
    _variable->SetValue(_variable->Value() + 1);
    world().haptics().Pulse(platform::HapticPulse::Success);
    world().audio().Play(platform::Sound::Buy);
}

float VariableUpgradePanel::GetUpgradeProgress() const {
    if (_variable->MaxValue() <= 0)
        return 1.0f;
    // Both sides are cast because integer division would give 0 for every value below the maximum;
    // 3 of 4 gives 0.75.
    return static_cast<float>(_variable->Value()) / static_cast<float>(_variable->MaxValue());
}

bool VariableUpgradePanel::IsAtMax() const {
    return _variable->Value() >= _variable->MaxValue();
}

bool VariableUpgradePanel::HasNextPrice() const {
    // With a maximum of 5 and two prices, values 0 and 1 can be upgraded, while value 2 has no
    // price and shows a dash.
    return !IsAtMax() && static_cast<std::size_t>(_variable->Value()) < _costValues.size();
}

int VariableUpgradePanel::NextPrice() const {
    // The index is not checked here, so callers must test HasNextPrice first.
    return _costValues[static_cast<std::size_t>(_variable->Value())];
}

void VariableUpgradePanel::RefreshView() {
    _valueText->SetText(std::to_string(_variable->Value()));
    if (IsAtMax())
        _costText->SetText(MaxCostText);
    else if (HasNextPrice())
        _costText->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(NextPrice())));
    else
        _costText->SetText("-");
    if (_progressSlider != nullptr)
        _progressSlider->SetValue(GetUpgradeProgress());
}

void VariableUpgradePanel::RefreshButton() {
    // The order matters: at the maximum or past the list the first test fails and NextPrice is not
    // reached.
    _isAffordable = HasNextPrice() && _gameVariables->CoinsCount() >= NextPrice();
    _upgreadButton->SetInteractable(_isAffordable);
    if (_arrowAnimator != nullptr)
        _arrowAnimator->SetBool(IsActiveAnimatorKey, _isAffordable);
}

void VariableUpgradePanel::OnValueChanged(int) {
    RefreshView();
    RefreshButton();
}

void VariableUpgradePanel::OnChangeCoinsCount(ChangeCoinsCountEvent&) {
    RefreshButton();
}

GF_REGISTER_COMPONENT(VariableUpgradePanel);

}  // namespace gf
