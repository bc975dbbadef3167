// Position, rotation and scale of a scene object, local to its parent; world values (position,
// rotation, scale, the matrix and its inverse) are derived through the parent chain on demand and
// cached one by one. A change marks stale what it can alter, in this object and everything under
// it: a move leaves rotations and scales alone, a turn leaves this object's own position and all
// scales, a new scale leaves rotations and this object's own position. Each value is worked out
// from the parent's value it depends on, so an object stale in some way has only descendants stale
// in the ways that follow from it, and marking stops at the first object already stale that way.
// Reading a cached value is a flag test; only stale values go up the chain.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        if (p == localPosition_)
            return;
        localPosition_ = p;
        Invalidate(kMoved);
    }
    void SetLocalRotation(const Quat& r) {
        const Quat n = glm::normalize(r);
        if (n == localRotation_)
            return;
        localRotation_ = n;
        Invalidate(kTurned);
    }
    void SetLocalScale(const Vec3& s) {
        if (s == localScale_)
            return;
        localScale_ = s;
        Invalidate(kScaled);
    }
    // Every world value of this object and of everything under it is stale: called when the object
    // moves to another parent.
    void Changed() { Invalidate(kAllStale); }

    Vec3 position() const {
        if (stale_ & kPositionStale)
            UpdatePosition();
        return position_;
    }
    Quat rotation() const {
        if (stale_ & kRotationStale)
            UpdateRotation();
        return rotation_;
    }
    // Product of the scales up the chain (exact while no parent is rotated and non-uniformly
    // scaled).
    Vec3 lossyScale() const {
        if (stale_ & kScaleStale)
            UpdateScale();
        return scale_;
    }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);

    const Mat4& localToWorld() const {
        if (stale_ & kMatrixStale)
            UpdateMatrix();
        return localToWorld_;
    }
    const Mat4& worldToLocal() const {
        if (stale_ & kInverseStale)
            UpdateInverse();
        return worldToLocal_;
    }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Changes with the first change, after any world value was read, that may alter a world value
    // read: a value derived from the world values read before can be kept while it stays.
    std::uint32_t version() const { return version_; }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  private:
    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};

    enum : unsigned char {
        kMatrixStale = 1,
        kInverseStale = 2,
        kRotationStale = 4,
        kPositionStale = 8,
        kScaleStale = 16,
        kAllStale = 31,
        // What a change of this object's own local values leaves stale in it.
        kMoved = kMatrixStale | kInverseStale | kPositionStale,
        kTurned = kMatrixStale | kInverseStale | kRotationStale,
        kScaled = kMatrixStale | kInverseStale | kScaleStale,
    };
    void Invalidate(unsigned char stale) {
        if ((stale_ & stale) != stale)
            MarkStale(stale);
    }
    void MarkStale(unsigned char stale);
    void UpdateMatrix() const;
    void UpdateInverse() const;
    void UpdateRotation() const;
    void UpdatePosition() const;
    void UpdateScale() const;

    mutable unsigned char stale_ = kAllStale;
    std::uint32_t version_ = 0;
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Quat rotation_ = IdentityQuat();
    mutable Vec3 position_{0.0f};
    mutable Vec3 scale_{1.0f};
};

}  // namespace platform
