/*
 * Lets only bodies that carry a Player through; a finish before the level run has begun also calls
 * off a start still waiting.
 */
#include "tutorials/MoveTutorTrigger.h"

#include "items/Player.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "tutorials/MoveTutor.h"

namespace gf {

void MoveTutorTrigger::OnTriggerEnter(platform::Collider& other) {
    if (other.GetComponentOnBody<Player>() == nullptr)
        return;
    if (_targetState)
        _tutor->StartTutor();
    else
        _tutor->FinishTutor();
}

GF_REGISTER_COMPONENT(MoveTutorTrigger);

}  // namespace gf
