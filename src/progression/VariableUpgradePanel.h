// One row of an upgrade popup, bound to a saved level or count (SaveableVariable): shows its value,
// the price of the next step (or "max") and a bar towards the maximum, and raises the value by one
// when its button is pressed and GameVariables can pay. The button is interactable, and the
// pointer's "IsActive" is set, exactly while the next step is affordable; both follow the coins on
// the EventManager bus and the variable's own changes.
#pragma once

#include <cstddef>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class SmoothSlider;
class UiButton;
class UiText;
}  // namespace platform

namespace gf {

class GameVariables;
class SaveableVariable;

class VariableUpgradePanel : public platform::Component {
  public:
    static constexpr const char* IsActiveAnimatorKey = "IsActive";
    static constexpr const char* MaxCostText = "max";

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_variable", &VariableUpgradePanel::_variable);
        f("_costValues", &VariableUpgradePanel::_costValues);
        f("_valueText", &VariableUpgradePanel::_valueText, platform::Required());
        f("_costText", &VariableUpgradePanel::_costText, platform::Required());
        f("_progressSlider", &VariableUpgradePanel::_progressSlider);
        f("_upgreadButton", &VariableUpgradePanel::_upgreadButton, platform::Required());
        f("_arrowAnimator", &VariableUpgradePanel::_arrowAnimator);
    }

    // A hidden panel starts when it is first shown.
    void Start() override;
    // The bar jumps to the value when the popup shows the panel again, then glides.
    void OnEnable() override;
    void OnDestroy() override;

    // The button's click: takes the price of the next step and raises the value by one, the coins
    // and the value reaching the store together; nothing happens when the coins are short or the
    // value is at its maximum.
    void Upgrade();

    bool IsAffordable() const { return _isAffordable; }
    const SaveableVariable* Variable() const { return _variable; }
    // How many steps have a price.
    std::size_t PriceCount() const { return _costValues.size(); }
    // The price of the next step, or -1 at the maximum or past the listed prices.
    int NextPriceOrNone() const { return HasNextPrice() ? NextPrice() : -1; }
    // The buy button a finger presses.
    platform::UiButton* UpgradeButton() const { return _upgreadButton; }
    // The value over its maximum, 0 … 1 (1 for a variable whose maximum is 0).
    float GetUpgradeProgress() const;

  private:
    bool IsAtMax() const;
    // The price of the next step; only below the maximum and with a price listed.
    bool HasNextPrice() const;
    int NextPrice() const;
    void RefreshView();
    void RefreshButton();
    void OnValueChanged(int value);
    void OnChangeCoinsCount(ChangeCoinsCountEvent& evt);

    // Scene configuration.
    SaveableVariable* _variable = nullptr;
    std::vector<int> _costValues;  // price of the step from each value
    platform::UiText* _valueText = nullptr;
    platform::UiText* _costText = nullptr;
    platform::SmoothSlider* _progressSlider = nullptr;
    platform::UiButton* _upgreadButton = nullptr;
    platform::Animator* _arrowAnimator = nullptr;

    // State.
    GameVariables* _gameVariables = nullptr;
    bool _isAffordable = false;
    bool _started = false;
    platform::EventToken _valueToken = 0;
    platform::EventToken _clickToken = 0;
};

}  // namespace gf
