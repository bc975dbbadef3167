// Position, rotation and scale of a scene object, local to its parent; world values are derived
// through the parent chain on demand.
#pragma once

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
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 position() const;
    Quat rotation() const;
    // Product of the scales up the chain (exact while no parent is rotated and non-uniformly
    // scaled).
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  private:
    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};
};

}  // namespace platform
