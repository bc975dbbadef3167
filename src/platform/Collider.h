// The shape of a scene object for trigger physics and casts: the base of BoxCollider and
// SphereCollider. A collider registers itself with the world's Physics from Awake to OnDestroy and
// takes part in contacts and casts only while it is active and enabled. A trigger collider is a
// zone; a collider that belongs to a Body (on its own object or the nearest ancestor) is a moving
// body that zones detect.
//
// Geometry is in world space, from the transform's position, rotation and lossyScale. Boxes are
// treated as their world AABB everywhere (overlaps, rays, box casts): a rotated box grows to the
// axis-aligned box around it. Spheres are exact, except in box casts, which see their AABB.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace platform {

class Body;

// A collider's world-space shape at one moment.
struct ColliderGeometry {
    Aabb bounds;
    Vec3 center{0.0f};    // spheres: the centre
    float radius = 0.0f;  // spheres: the scaled radius
    bool sphere = false;

    // Whether two shapes touch (touching faces count).
    static bool Overlap(const ColliderGeometry& a, const ColliderGeometry& b);
    // Distance along a unit direction to the first hit within maxDistance. A shape the ray starts
    // inside is not hit.
    std::optional<float> Raycast(const Vec3& origin, const Vec3& direction,
                                 float maxDistance) const;
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    int layer = 0;      // 0..31, matched against cast layer masks as 1u << layer
    Vec3 center{0.0f};  // local offset of the shape from the object's origin

    template <class F>
    static void Fields(F& f) {
        f("isTrigger", &Collider::isTrigger);
        f("layer", &Collider::layer);
        f("center", &Collider::center);
    }

    virtual ColliderGeometry WorldGeometry() const = 0;
    Aabb WorldBounds() const { return WorldGeometry().bounds; }
    // Exact overlap of the two shapes now, whether or not either takes part in physics.
    bool Overlaps(const Collider& other) const;
    // The Body this collider moves with: on its own object or the nearest ancestor, or nullptr.
    Body* attachedBody() const;
    // A component of type T (a class or an interface) on this collider's object, else on its
    // Body's object: what a zone asks of the body that entered it.
    template <class T>
    T* GetComponentOnBody() const {
        if (T* found = gameObject().GetComponent<T>())
            return found;
        GameObject* body = bodyObject();
        return body ? body->GetComponent<T>() : nullptr;
    }
    // The layer as a mask bit (layers outside 0..31 are clamped).
    std::uint32_t layerBit() const;

  private:
    GameObject* bodyObject() const;

  public:
    void Awake() final;
    void OnDestroy() final;

  private:
    friend class Physics;
    std::uint64_t physicsId_ = 0;  // 0 while not registered
};

}  // namespace platform
