/*
 * Polls the machine each frame, so a changed cooldown reaches the animator without a subscription.
 */
#include "production/ManipulatorSpeedChanger.h"

#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/PrintMachine.h"

namespace gf {

void ManipulatorSpeedChanger::Update() {
    // A cooldown of 4 seconds gives 0.25.
    _animSpeed = _machine->IsWork() ? 1.0f / _machine->CreatingCooldown() : 0.0f;
    _animator->SetFloat(Speed, _animSpeed);
}

GF_REGISTER_COMPONENT(ManipulatorSpeedChanger);

}  // namespace gf
