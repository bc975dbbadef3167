/*
 * Shows one currency's count as text that runs towards its real value. _currentResCount holds the
 * real value and _viewedResCount the number on screen. OnEnable reads GameVariables and makes the
 * two equal at once; a change event goes through OnChange, which fires an animator trigger and
 * starts a routine that closes the gap over several frames. _resType picks the event and the
 * getters, _isTotal the total or the level figure.
 */
#include "ui/ResCountViewer.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "platform/base/Time.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"
#include "ui/AbbrevationUtility.h"

namespace gf {
namespace {

using platform::Routine;
using platform::Wait;

}  // namespace

void ResCountViewer::Awake() {
    // The Animator is optional: OnChange checks for null before it sets a trigger.
    _animator = gameObject().GetComponent<platform::Animator>();
    switch (_resType) {
        case ResType::Coin:
            EventManager::AddListener(this, &ResCountViewer::OnChangeCoinsCount);
            break;
        case ResType::ExtraCoin:
            EventManager::AddListener(this, &ResCountViewer::OnChangeExtraCoinsCount);
            break;
    }
}

void ResCountViewer::OnDestroy() {
    // Must mirror the switch in Awake, so that the listener removed is the one that was added.
    switch (_resType) {
        case ResType::Coin:
            EventManager::RemoveListener(this, &ResCountViewer::OnChangeCoinsCount);
            break;
        case ResType::ExtraCoin:
            EventManager::RemoveListener(this, &ResCountViewer::OnChangeExtraCoinsCount);
            break;
    }
}

void ResCountViewer::OnEnable() {
    const GameVariables& variables = GameVariables::RequireInstance();
    switch (_resType) {
        case ResType::Coin:
            _currentResCount = _isTotal ? variables.CoinsCount() : variables.LevelCoinsCount();
            break;
        case ResType::ExtraCoin:
            _currentResCount =
                _isTotal ? variables.ExtraCoinsCount() : variables.LevelExtraCoinsCount();
            break;
    }
    HardRefresh();
}

void ResCountViewer::OnChangeCoinsCount(ChangeCoinsCountEvent& evt) {
    OnChange(evt.TotalValue, evt.LevelValue);
}

void ResCountViewer::OnChangeExtraCoinsCount(ChangeExtraCoinsCountEvent& evt) {
    OnChange(evt.TotalValue, evt.LevelValue);
}

void ResCountViewer::OnChange(int totalValue, int levelValue) {
    // A hidden counter catches up when it is shown again.
    if (!gameObject().activeInHierarchy())
        return;
    const int value = _isTotal ? totalValue : levelValue;
    // The comparison needs the old value, so it comes before _currentResCount is overwritten: 10
    // to 15 fires "Add", 15 to 5 fires "Spend".
    if (_animator != nullptr)
        _animator->SetTrigger(_currentResCount < value ? AddAnimTriggerKey : SpendAnimTriggerKey);
    _currentResCount = value;
    SmoothRefresh();
}

void ResCountViewer::HardRefresh() {
    // A count still in progress would overwrite the value set below on its next step.
    StopRoutine(_changeViewedValueCoroutine);
    _viewedResCount = _currentResCount;
    Display();
}

void ResCountViewer::SmoothRefresh() {
    StopRoutine(_changeViewedValueCoroutine);
    _changeViewedValueCoroutine = StartRoutine(ChangeViewedValue(_refreshValueDuration));
}

Routine ResCountViewer::ChangeViewedValue(float duration) {
    // Starts from the number on screen, not from the previous real value, so a change that arrives
    // in mid-count carries on without a jump.
    const double start = _viewedResCount;
    const double finish = _currentResCount;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        const double progress = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // From 10 to 20 at a quarter of the duration, 10 + 10 * 0.25 = 12.5 shows as 13; from 20
        // to 10 the same moment gives 17.5, shown as 18.
        _viewedResCount = static_cast<int>(std::ceil(start + (finish - start) * progress));
        Display();
        co_await Wait::NextFrame();
    }
    // Lands on the exact value, and is all the routine does when the duration is 0.
    _viewedResCount = _currentResCount;
    Display();
}

void ResCountViewer::Display() {
    _textField->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(_viewedResCount)));
}

GF_REGISTER_COMPONENT(ResCountViewer);

}  // namespace gf
