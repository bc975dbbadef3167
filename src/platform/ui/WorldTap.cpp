/*
 * Decides by a ray from the main camera whether the pointer is on the owner's object, after giving
 * the interface first claim on the press.
 */
#include "platform/ui/WorldTap.h"

#include <optional>

#include "platform/app/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace platform {

bool WorldTap::IsPointerOver(const Component& owner) {
    World& world = owner.world();
    const Camera* camera = world.mainCamera();
    if (camera == nullptr || !camera->isActiveAndEnabled() || world.ui().PointerOverUi())
        return false;
    Vec3 origin;
    Vec3 direction;
    camera->ScreenPointToRay(owner.input().PointerPosition(), origin, direction);
    // The ray stops at the far clip distance, so an object beyond it is not hit.
    const std::optional<RaycastHit> hit =
        world.physics().Raycast(origin, direction, camera->farClip);
    // The objects themselves are compared, so a hit on a child object's collider does not count.
    return hit && &hit->collider->gameObject() == &owner.gameObject();
}

}  // namespace platform
