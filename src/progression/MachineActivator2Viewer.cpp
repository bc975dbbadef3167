/*
 * Keeps a price text in step with the paid sum of a machine activator. A change event leads to
 * RefreshCostText, which restarts a coroutine that moves _viewedSum towards _currentSum, while
 * ViewSum turns the paid sum into the remaining amount. Listening stops while the viewer is
 * disabled and resumes with a catch-up, and the optional arrow is shown, hidden and destroyed
 * along with the viewer.
 */
#include "progression/MachineActivator2Viewer.h"

#include <algorithm>
#include <cmath>

#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"
#include "progression/MachineActivator2.h"
#include "ui/AbbrevationUtility.h"

namespace gf {

void MachineActivator2Viewer::Start() {
    _started = true;
    Listen();
    // Shows the sum at once, without a count-down. If the activator loads its saved sum only
    // later, the event raised by that load brings the text up to date.
    ViewSum(_machine->CurrentSum());
    if (_viewArrow && BorderArrowService::Instance() != nullptr) {
        _arrow = BorderArrowService::Instance()->CreateArrow();
        _arrow->SetTarget(&transform());
        _arrowToken =
            _arrow->DestroyedEvent.Subscribe(this, &MachineActivator2Viewer::OnArrowDestroyed);
    }
}

void MachineActivator2Viewer::OnEnable() {
    if (_arrow != nullptr)
        _arrow->gameObject().SetActive(true);
    // Back from a pause: catch up with the payments made meanwhile, then listen again.
    if (!_started)
        return;
    Listen();
    RefreshCostText();
}

void MachineActivator2Viewer::OnDisable() {
    StopListening();
    if (_arrow != nullptr)
        _arrow->gameObject().SetActive(false);
}

void MachineActivator2Viewer::OnDestroy() {
    StopListening();
    if (_arrow == nullptr)
        return;
    // Unsubscribing first keeps the arrow's destruction from calling back into this viewer while
    // it is being destroyed.
    _arrow->DestroyedEvent.Unsubscribe(_arrowToken);
    world().Destroy(&_arrow->gameObject());
    _arrow = nullptr;
}

void MachineActivator2Viewer::Listen() {
    // A token of 0 means not subscribed, which lets Start and OnEnable both call this without
    // hearing a payment twice.
    if (_sumToken == 0)
        _sumToken = _machine->CurrentSumChangedEvent.Subscribe(
            this, &MachineActivator2Viewer::OnCurrentSumChanged);
}

void MachineActivator2Viewer::StopListening() {
    if (_sumToken == 0)
        return;
    _machine->CurrentSumChangedEvent.Unsubscribe(_sumToken);
    _sumToken = 0;
}

void MachineActivator2Viewer::OnCurrentSumChanged(int) {
    RefreshCostText();
}

void MachineActivator2Viewer::OnArrowDestroyed(BorderArrow&) {
    // Gone with an older arrow service.
    _arrow = nullptr;
    _arrowToken = 0;
}

void MachineActivator2Viewer::RefreshCostText() {
    _currentSum = _machine->CurrentSum();
    // Two count-downs running together would write different sums to the same text.
    StopRoutine(_refreshTextCoroutine);
    _refreshTextCoroutine = StartRoutine(RefreshTextCoroutine());
}

void MachineActivator2Viewer::ViewSum(int sum) {
    // The initial -1 differs from a paid sum of 0, so the first call still writes the text.
    if (sum == _viewedSum)
        return;
    _viewedSum = sum;
    _costTextField->SetText(std::string("$").append(
        AbbrevationUtility::AbbreviateNumber(static_cast<float>(_machine->Cost() - sum))));
}

platform::Routine MachineActivator2Viewer::RefreshTextCoroutine() {
    // From what is shown now, so a payment during the count-down never makes the text jump back.
    const int start = _viewedSum;
    const int end = _currentSum;
    float elapsed = 0.0f;
    while (elapsed < _refreshTextDuration) {
        elapsed += time().deltaTime();
        const float p = std::min(1.0f, elapsed / _refreshTextDuration);
        // With 20 shown, 60 paid, a price of 100 and half the duration gone, the sum is 20 + 40 *
        // 0.5 = 40 and the text reads $60.
        ViewSum(static_cast<int>(std::floor(start + (end - start) * p)));
        co_await platform::Wait::NextFrame();
    }
    // Ends on the exact sum, and shows it straight away when the duration is 0 and the loop is
    // skipped.
    ViewSum(end);
}

GF_REGISTER_COMPONENT(MachineActivator2Viewer);

}  // namespace gf
