/*
 * Answers overlap and ray queries on world-space shapes and ties colliders to their world's
 * Physics. UpdateGeometry calls the subclass's ComputeGeometry and records the inputs beside the
 * result; Overlaps and Raycast then work on such geometry, where a shape is either a sphere or an
 * axis-aligned box.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/app/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Entry and exit distances of a ray through a box, by the slab method. False if it misses.
bool RayThroughBox(const Vec3& origin, const Vec3& direction, const Aabb& box, float& tEnter,
                   float& tExit) {
    tEnter = -INFINITY;
    tExit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        // A ray parallel to this slab never crosses its planes, so it misses unless it starts
        // between them; dividing by d would give infinities or NaN.
        if (std::fabs(d) < 1e-12f) {
            if (o < box.min[axis] || o > box.max[axis])
                return false;
            continue;
        }
        const float inv = 1.0f / d;
        float t0 = (box.min[axis] - o) * inv;
        float t1 = (box.max[axis] - o) * inv;
        // A negative direction meets the max plane first: from 6 towards -x, a box from 2 to 4
        // gives 4 and 2, swapped to enter at 2 and leave at 4.
        if (t0 > t1)
            std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit)
            return false;
    }
    return true;
}

// Solves the quadratic with a leading factor of 1, so `direction` must have unit length. From the
// origin along +x, a sphere of radius 2 at x = 5 gives b = -5, c = 21 and root 2: enter at 3, exit
// at 7.
bool RayThroughSphere(const Vec3& origin, const Vec3& direction, const Vec3& center, float radius,
                      float& tEnter, float& tExit) {
    const Vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f)
        return false;
    const float root = std::sqrt(discriminant);
    tEnter = -b - root;
    tExit = -b + root;
    return true;
}

}  // namespace

bool ColliderGeometry::Overlap(const ColliderGeometry& a, const ColliderGeometry& b) {
    if (!a.bounds.Overlaps(b.bounds))
        return false;
    if (a.sphere && b.sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.sphere || b.sphere) {
        const ColliderGeometry& s = a.sphere ? a : b;
        const ColliderGeometry& box = a.sphere ? b : a;
        // Clamping the centre gives the box point nearest to it, or the centre itself when it lies
        // inside, which then always overlaps. Mere touching counts as well.
        const Vec3 closest = glm::clamp(s.center, box.bounds.min, box.bounds.max);
        const Vec3 d = closest - s.center;
        return glm::dot(d, d) <= s.radius * s.radius;
    }
    return true;  // two boxes: their AABBs overlap
}

std::optional<float> ColliderGeometry::Raycast(const Vec3& origin, const Vec3& direction,
                                               float maxDistance) const {
    float tEnter = 0.0f;
    float tExit = 0.0f;
    const bool crosses = sphere ? RayThroughSphere(origin, direction, center, radius, tEnter, tExit)
                                : RayThroughBox(origin, direction, bounds, tEnter, tExit);
    // Behind the origin, or the origin is inside: no hit.
    if (!crosses || tEnter < 0.0f || tEnter > maxDistance)
        return std::nullopt;
    return tEnter;
}

void Collider::UpdateGeometry() const {
    geometry_ = ComputeGeometry();
    // One of the two pointers must be set: BoxCollider passes its size, and without a size the
    // radius is read.
    geometryShape_ = shapeSize_ ? *shapeSize_ : Vec3(*shapeRadius_, 0.0f, 0.0f);
    geometryCenter_ = center;
    const Transform& t = gameObject().transform();
    // A transform's version moves on only for world values that have been read since the last
    // change: reading the rotation makes sure the next change is seen, whatever was computed.
    (void)t.rotation();
    geometryVersion_ = t.version();
    ++geometryRevision_;
}

bool Collider::Overlaps(const Collider& other) const {
    return ColliderGeometry::Overlap(WorldGeometry(), other.WorldGeometry());
}

// Looked up on every call and not stored, so moving the object under another Body leaves no stale
// pointer here.
Body* Collider::attachedBody() const {
    return world().physics().FindBody(gameObject());
}

GameObject* Collider::bodyObject() const {
    Body* body = attachedBody();
    return body ? &body->gameObject() : nullptr;
}

// Registration follows Awake and OnDestroy, apart from Enable and Disable, so switching a collider
// off does not unregister it.
void Collider::Awake() {
    world().physics().Register(*this);
}

void Collider::OnEnable() {
    world().physics().Enable(*this);
}

void Collider::OnDisable() {
    world().physics().Disable(*this);
}

void Collider::OnDestroy() {
    world().physics().Unregister(*this);
}

}  // namespace platform
