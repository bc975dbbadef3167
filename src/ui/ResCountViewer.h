// The on-screen counter of one currency: the saved total or what the current level run earned.
// Listens to the currency's change event on the bus, plays "Add" or "Spend" on its object's
// Animator and counts the displayed number towards the new value; reads GameVariables when
// enabled. Writes AbbreviateNumber texts into a UiText.
#pragma once

#include <array>

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiText.h"

namespace platform {
template <class E>
struct EnumNames;
}  // namespace platform

namespace gf {

enum class ResType { Coin = 0, ExtraCoin = 1 };

class ResCountViewer : public platform::Component {
  public:
    static constexpr const char* AddAnimTriggerKey = "Add";
    static constexpr const char* SpendAnimTriggerKey = "Spend";

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_resType", &ResCountViewer::_resType);
        f("_isTotal", &ResCountViewer::_isTotal);
        f("_textField", &ResCountViewer::_textField, platform::Required());
        f("_refreshValueDuration", &ResCountViewer::_refreshValueDuration);
    }

    void Awake() override;
    // Shows the real value at once.
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnChangeCoinsCount(ChangeCoinsCountEvent& evt);
    void OnChangeExtraCoinsCount(ChangeExtraCoinsCountEvent& evt);
    void OnChange(int totalValue, int levelValue);
    void HardRefresh();
    void SmoothRefresh();
    platform::Routine ChangeViewedValue(float duration);
    void Display();

    ResType _resType = ResType::Coin;
    bool _isTotal = false;
    platform::UiText* _textField = nullptr;
    float _refreshValueDuration = 0.5f;

    int _currentResCount = 0;
    int _viewedResCount = 0;
    platform::RoutineHandle _changeViewedValueCoroutine;
    platform::Animator* _animator = nullptr;
};

}  // namespace gf

template <>
struct platform::EnumNames<gf::ResType> {
    static constexpr std::array names = {"Coin", "ExtraCoin"};
};
