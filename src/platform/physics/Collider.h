// The shape of a scene object for trigger physics and casts: the base of BoxCollider and
// SphereCollider. A collider registers itself with the world's Physics from Awake to OnDestroy,
// tells it when it is enabled and disabled, and takes part in contacts and casts only while it is
// active and enabled. A trigger collider is a zone; a collider that belongs to a Body (on its own
// object or the nearest ancestor) is a moving body that zones detect.
//
// Geometry is in world space, from the transform's position, rotation and lossyScale. Boxes are
// treated as their world AABB everywhere (overlaps, rays, box casts): a rotated box grows to the
// axis-aligned box around it. Spheres are exact, except in box casts, which see their AABB. The
// geometry is computed on demand and kept while the transform and the fields stay as they were.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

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
        f("center", &Collider::center, Range(-1e4, 1e4));
    }

    // The shape in world space now. The answer of the last call stands while the transform's
    // version, the centre and the shape's fields are as they were then.
    const ColliderGeometry& WorldGeometry() const {
        if (geometryRevision_ == 0 || geometryVersion_ != gameObject().transform().version() ||
            !SameBits(geometryCenter_, center) || !SameShape())
            UpdateGeometry();
        return geometry_;
    }
    // Moves on whenever WorldGeometry() has been computed anew, so that a caller can keep what it
    // derived from one answer until then.
    std::uint32_t geometryRevision() const { return geometryRevision_; }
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
    std::uint32_t layerBit() const {
        return static_cast<unsigned>(layer) <= 31u ? 1u << layer : layer < 0 ? 1u : 1u << 31;
    }

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

  protected:
    // `shape` is the kind's own shape field (a box's size, a sphere's radius): the geometry is
    // computed anew when it changes.
    explicit Collider(const Vec3* shape) : shapeSize_(shape) {}
    explicit Collider(const float* shape) : shapeRadius_(shape) {}
    // The world geometry from the transform and the fields as they are now.
    virtual ColliderGeometry ComputeGeometry() const = 0;

  private:
    GameObject* bodyObject() const;
    // Fields are compared bit for bit: any change at all computes the geometry anew.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    bool SameShape() const {
        return shapeSize_ ? SameBits(*shapeSize_, geometryShape_)
                          : SameBits(*shapeRadius_, geometryShape_.x);
    }
    void UpdateGeometry() const;

    friend class Physics;
    std::uint64_t physicsId_ = 0;  // 0 while not registered

    const Vec3* shapeSize_ = nullptr;
    const float* shapeRadius_ = nullptr;
    // The last answer and what it was computed from.
    mutable ColliderGeometry geometry_;
    mutable Vec3 geometryShape_{0.0f};
    mutable Vec3 geometryCenter_{0.0f};
    mutable std::uint32_t geometryVersion_ = 0;
    mutable std::uint32_t geometryRevision_ = 0;  // 0: never computed
};

}  // namespace platform
