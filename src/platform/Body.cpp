/*
 * Enters the body in its world's physics on Awake and takes it out again on OnDestroy.
 */
#include "platform/Body.h"

#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace platform {

void Body::Awake() {
    world().physics().RegisterBody(*this);
}

void Body::OnDestroy() {
    world().physics().UnregisterBody(*this);
}

GF_REGISTER_COMPONENT(Body);

}  // namespace platform
