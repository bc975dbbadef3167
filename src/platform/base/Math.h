// Vector, quaternion and matrix types of the engine, on GLM.
#pragma once

#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// The identity rotation (GLM's quat constructor takes w first).
inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees, applied as Z, then X, then Y (yaw last).
inline Quat QuatFromEulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

// The length of (x, z), sqrt(x² + z²), worked out in double precision and rounded once: for finite
// values the very float std::hypot gives (the C library works it out the same way), inline, for
// the paths that measure lengths in the floor's plane by the thousand a frame.
inline float PlaneLength(float x, float z) {
    const double dx = x;
    const double dz = z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

// An axis-aligned box given by its corners.
struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

}  // namespace platform
