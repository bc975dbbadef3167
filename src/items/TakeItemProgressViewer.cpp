/*
 * Mirrors a machine's production cycle onto a slider: the status callback records whether the
 * machine works, and Update reads its timers only while that holds.
 */
#include "items/TakeItemProgressViewer.h"

#include "items/IProductionProgress.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiSlider.h"

namespace gf {

void TakeItemProgressViewer::Start() {
    if (_machine != nullptr && _workStatusToken == 0)
        _workStatusToken = _machine->SubscribeWorkStatusChanged([this] { OnWorkStatusChanged(); });
}

void TakeItemProgressViewer::OnDestroy() {
    if (_machine != nullptr && _workStatusToken != 0)
        _machine->UnsubscribeWorkStatusChanged(_workStatusToken);
    _workStatusToken = 0;
}

// Runs only through the subscription, which needs a machine, so _machine is not null here, nor in
// Update once _isActive is true.
void TakeItemProgressViewer::OnWorkStatusChanged() {
    _isActive = _machine->IsWork();
    if (_progresViewObject != nullptr)
        _progresViewObject->SetActive(_isActive);
}

void TakeItemProgressViewer::Update() {
    if (!_isActive || _slider == nullptr)
        return;
    // With a cooldown of 4 and 1 left on the timer, the bar stands at 1 - 1/4 = 0.75.
    const float cooldown = _machine->CreatingCooldown();
    // A machine without a cycle time has nothing to show.
    if (cooldown > 0.0f)
        _slider->SetValue(1.0f - _machine->NextCreateTimer() / cooldown);
}

GF_REGISTER_COMPONENT(TakeItemProgressViewer);

}  // namespace gf
