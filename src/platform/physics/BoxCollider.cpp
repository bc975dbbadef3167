/*
 * Works out the world-space centre and bounds that Collider::UpdateGeometry stores for a box.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {

ColliderGeometry BoxCollider::ComputeGeometry() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Quat rotation = t.rotation();
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // The absolute value keeps mirrored scales positive. A box of size 2 turned 45 degrees about Y
    // has half extents of about 1.41, 1 and 1.41.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    // Half extents of the rotated box along the world axes.
    const Vec3 extents =
        glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    ColliderGeometry g;
    g.center = t.position() + rotation * (center * scale);
    g.bounds = Aabb{g.center - extents, g.center + extents};
    return g;
}

GF_REGISTER_COMPONENT(BoxCollider);

}  // namespace platform
