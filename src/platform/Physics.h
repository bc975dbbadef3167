// Trigger physics of one world: colliders (boxes and spheres) on scene objects, trigger zones and
// moving bodies. Each physics step finds which body colliders overlap which trigger zones, through a
// spatial grid, and reports enter, stay and leave to the components of both objects. Also casts
// rays and boxes against colliders, and turns pointer presses into OnPress on the pressed object.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Math.h"

namespace platform {

class Collider;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    Vec3 point{0.0f};
};

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();

    // One physics step: contacts are updated and their callbacks run.
    void Step();
    // Pointer pressed this frame: remembers the collider under it; released this frame: sends
    // OnPress to the object if the press began and ended on the same collider.
    void ProcessPresses();

    // The nearest collider hit by the ray within maxDistance whose layer is in layerMask.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool hitTriggers = true);
    // The nearest collider an axis-aligned box meets when swept from `center` along `direction`.
    std::optional<RaycastHit> BoxCast(const Vec3& center, const Vec3& halfExtents,
                                      const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool hitTriggers = false);
};

}  // namespace platform
