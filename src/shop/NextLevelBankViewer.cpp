/*
 * Drives the label from the bank's two events. Each write of the paid sum restarts a routine that
 * steps the shown sum towards the new one, while reaching the target only plays the effect. All
 * text goes through ViewSum, which works in paid sums and turns them into the missing amount for
 * display.
 */
#include "shop/NextLevelBankViewer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "shop/NextLevelBank.h"
#include "ui/AbbrevationUtility.h"

namespace gf {

void NextLevelBankViewer::Start() {
    assert(_bank != nullptr && _costTextField != nullptr &&
           "the bank label needs its bank and text");
    _sumChangedToken =
        _bank->CurrentSumChangedEvent.Subscribe(this, &NextLevelBankViewer::OnCurrentSumChanged);
    _targetReachedToken =
        _bank->TargetSumReachedEvent.Subscribe(this, &NextLevelBankViewer::OnTargetSumReached);
    // The bank may not have loaded its sum yet; having subscribed first, the label still gets a
    // later load as an event.
    ViewSum(_bank->CurrentSum());
}

void NextLevelBankViewer::OnDestroy() {
    if (_bank != nullptr) {
        _bank->CurrentSumChangedEvent.Unsubscribe(_sumChangedToken);
        _bank->TargetSumReachedEvent.Unsubscribe(_targetReachedToken);
    }
    _sumChangedToken = 0;
    _targetReachedToken = 0;
}

void NextLevelBankViewer::ViewSum(int sum) {
    if (sum == _viewedSum)
        return;
    _viewedSum = sum;
    _costTextField->SetText(std::string("$").append(
        AbbrevationUtility::AbbreviateNumber(static_cast<float>(_bank->TargetSum() - sum))));
}

void NextLevelBankViewer::OnCurrentSumChanged(int /*sum*/) {
    _currentSum = _bank->CurrentSum();
    // A hidden label keeps its text; it starts no routine.
    if (!gameObject().activeInHierarchy())
        return;
    StopRoutine(_refreshTextCoroutine);
    _refreshTextCoroutine = StartRoutine(RefreshTextCoroutine());
}

void NextLevelBankViewer::OnTargetSumReached() {
    if (_fx != nullptr)
        _fx->Play();
}

platform::Routine NextLevelBankViewer::RefreshTextCoroutine() {
    // Starting from the shown sum lets a payment made mid-count carry on from the number on
    // screen.
    const int start = _viewedSum;
    const int end = _currentSum;
    float elapsed = 0.0f;
    while (elapsed < _refreshTextDuration) {
        elapsed += time().deltaTime();
        const double t = std::min(1.0, static_cast<double>(elapsed) / _refreshTextDuration);
        // From 100 to 200 over 0.5 s, 0.25 s in gives t = 0.5 and a shown sum of 150.
        ViewSum(static_cast<int>(std::floor(start + (end - start) * t)));
        co_await platform::Wait::NextFrame();
    }
    // With a duration of 0 the loop is skipped and the new sum appears at once.
    ViewSum(end);
}

GF_REGISTER_COMPONENT(NextLevelBankViewer);

}  // namespace gf
