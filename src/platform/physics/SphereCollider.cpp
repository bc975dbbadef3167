/*
 * Turns the local center and radius into a world-space sphere and its bounding box, through the
 * transform's position, rotation and scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {

ColliderGeometry SphereCollider::ComputeGeometry() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 absScale = glm::abs(scale);
    ColliderGeometry g;
    g.sphere = true;
    g.center = t.position() + t.rotation() * (center * scale);
    // Absolute values keep mirrored scales from giving a negative radius: 0.5 under scale (1, -3,
    // 2) becomes 1.5.
    g.radius = std::fabs(radius) * std::max({absScale.x, absScale.y, absScale.z});
    g.bounds = Aabb{g.center - Vec3(g.radius), g.center + Vec3(g.radius)};
    return g;
}

GF_REGISTER_COMPONENT(SphereCollider);

}  // namespace platform
