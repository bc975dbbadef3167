// Position, rotation and scale of a scene object, local to its parent; world values are derived
// through the parent chain on demand and cached; a change marks the object and everything under it
// stale (an object whose world values are stale has only stale descendants, so marking stops at the
// first stale one).
#pragma once

#include <cstdint>

#include "platform/Math.h"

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
        Changed();
    }
    void SetLocalRotation(const Quat& r) {
        const Quat n = glm::normalize(r);
        if (n == localRotation_)
            return;
        localRotation_ = n;
        Changed();
    }
    void SetLocalScale(const Vec3& s) {
        if (s == localScale_)
            return;
        localScale_ = s;
        Changed();
    }
    // The world values of this object and of everything under it are stale: called on any change
    // of this transform or of the object's parent.
    void Changed() {
        if (stale_ != kAllStale)
            MarkStale();
    }

    Vec3 position() const;
    Quat rotation() const;
    // Product of the scales up the chain (exact while no parent is rotated and non-uniformly
    // scaled).
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Changes whenever the world values may have changed since they were last read, so that a
    // value derived from them can be kept until then.
    std::uint32_t version() const { return version_; }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  private:
    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};

    enum : unsigned char { kMatrixStale = 1, kInverseStale = 2, kRotationStale = 4, kAllStale = 7 };
    void MarkStale();

    mutable unsigned char stale_ = kAllStale;
    std::uint32_t version_ = 0;
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Quat rotation_ = IdentityQuat();
};

}  // namespace platform
