/*
 * Turns the player's entry into a start or a finish of one tutorial, as configured; other bodies
 * are ignored.
 */
#include "tutorials/CollectComponentTutorTrigget.h"

#include "items/Player.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "tutorials/CollectComponentTutor.h"

namespace gf {

void CollectComponentTutorTrigget::OnTriggerEnter(platform::Collider& other) {
    if (other.GetComponentOnBody<Player>() == nullptr)
        return;
    // Walking in again is harmless: the tutorial ignores a repeated start or finish.
    if (_targetState)
        _tutor->StartTutor(_component);
    else
        _tutor->FinishTutor();
}

GF_REGISTER_COMPONENT(CollectComponentTutorTrigget);

}  // namespace gf
