/*
 * Computes the conveyor's pose afresh each frame from the machine's timer, so the picture cannot
 * drift from production. Awake records where the containers stand, and Update moves each one from
 * its own recorded place towards the next. One production cycle has two halves: the front visible
 * container fills, then the row advances. While the machine is idle the pose stays frozen.
 */
#include "production/DyeMachineView.h"

#include <algorithm>

#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/ColorizeModel.h"
#include "production/DyeMachine.h"
#include "production/DyeModel.h"

namespace gf {

void DyeMachineView::Awake() {
    OnChangeColor(_machine->Color());
    // Recorded before anything moves: Update needs fixed end points, as live positions would
    // compound the movement from frame to frame.
    _dyesPositions.clear();
    for (const DyeModel* dye : _dyes)
        _dyesPositions.push_back(dye->transform().position());
    // The hidden container serves as the end point for the one before it.
    _dyes.back()->gameObject().SetActive(false);
    OnWorkStatusChanged(*_machine);
    _colorToken = _machine->ChangeColorEvent.Subscribe(this, &DyeMachineView::OnChangeColor);
    _workStatusToken =
        _machine->WorkStatusChangedEvent.Subscribe(this, &DyeMachineView::OnWorkStatusChanged);
}

void DyeMachineView::OnDestroy() {
    if (_colorToken != 0)
        _machine->ChangeColorEvent.Unsubscribe(_colorToken);
    if (_workStatusToken != 0)
        _machine->WorkStatusChangedEvent.Unsubscribe(_workStatusToken);
    _colorToken = 0;
    _workStatusToken = 0;
}

void DyeMachineView::Update() {
    if (!_isWork)
        return;
    // 0 right after a component is made, close to 1 just before the next one.
    const float t = 1.0f - _machine->NextCreateTimer() / _machine->CreatingCooldown();
    // Movement takes the second half of the cycle: t = 0.5 gives 0 and t = 0.75 gives 0.5. The
    // clamp also covers a first timer longer than the cooldown: 4 s against 2 s makes t = -1, held
    // at 0.
    const float move = std::clamp(t * 2.0f - 1.0f, 0.0f, 1.0f);
    const std::size_t last = _dyes.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const platform::Vec3& from = _dyesPositions[i];
        // When the timer restarts, each container jumps back to its start, the place its
        // predecessor in the list has just reached, so the row seems to move on endlessly.
        _dyes[i]->transform().SetPosition(from + (_dyesPositions[i + 1] - from) * move);
    }
    // Full from t = 0.5 on, just as the movement begins. Set without easing, since the value
    // already changes smoothly every frame.
    _dyes[last - 1]->HardSetFullness(std::clamp(t * 2.0f, 0.0f, 1.0f));
}

void DyeMachineView::OnChangeColor(ColorType color) {
    // Each model ignores a colour it already has.
    _paintModel->SetColor(color);
    for (DyeModel* dye : _dyes)
        dye->SetColor(color);
}

void DyeMachineView::OnWorkStatusChanged(Machine& /*machine*/) {
    _isWork = _machine->IsWork();
    _mixerAnimator->SetBool(IsWork, _isWork);
}

GF_REGISTER_COMPONENT(DyeMachineView);

}  // namespace gf
