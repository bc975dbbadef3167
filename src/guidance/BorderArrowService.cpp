/*
 * Makes arrows from one of two templates as children of its own object. Awake claims the shared
 * instance and OnDestroy releases it; both creating methods go through Create.
 */
#include "guidance/BorderArrowService.h"

#include <cassert>

#include "guidance/BorderArrow.h"
#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void BorderArrowService::Awake() {
    // The newest service wins: the older one goes at the end of the frame, with its arrows.
    ClaimInstance();
}

void BorderArrowService::OnDestroy() {
    ReleaseInstance();
}

BorderArrow* BorderArrowService::CreateArrow() {
    return Create(_arrowPrefab);
}

BorderArrow* BorderArrowService::CreateTutorArrow() {
    return Create(_tutorArrowPrefab);
}

BorderArrow* BorderArrowService::Create(const platform::Template* prefab) {
    assert(prefab != nullptr && "the arrow service needs its arrow templates");
    // Passing the service's object as parent ties the arrow's life to it, so callers that keep the
    // arrow must listen for its DestroyedEvent.
    platform::GameObject* object = world().Instantiate(*prefab, &gameObject());
    BorderArrow* arrow = object->GetComponent<BorderArrow>();
    assert(arrow != nullptr && "an arrow template carries a BorderArrow");
    return arrow;
}

GF_REGISTER_COMPONENT(BorderArrowService);

}  // namespace gf
