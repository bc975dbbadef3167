/*
 * Hands each Body to its world's Physics, which Collider::attachedBody asks for the body of a
 * collider's object.
 */
#include "platform/physics/Body.h"

#include "platform/app/World.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void Body::Awake() {
    world().physics().RegisterBody(*this);
}

void Body::OnDestroy() {
    world().physics().UnregisterBody(*this);
}

GF_REGISTER_COMPONENT(Body);

}  // namespace platform
