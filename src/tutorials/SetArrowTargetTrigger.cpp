/*
 * Reacts only to bodies that carry a Player, and passes on `_component` as configured, which may
 * be null as it isn't required.
 */
#include "tutorials/SetArrowTargetTrigger.h"

#include "items/Player.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "tutorials/CollectComponentTutor.h"

namespace gf {

void SetArrowTargetTrigger::OnTriggerEnter(platform::Collider& other) {
    if (other.GetComponentOnBody<Player>() != nullptr)
        _tutor->SetArrowTarget(_component);
}

GF_REGISTER_COMPONENT(SetArrowTargetTrigger);

}  // namespace gf
