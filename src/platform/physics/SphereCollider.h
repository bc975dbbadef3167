// A sphere-shaped collider of `radius` around `center`. A non-uniform scale makes the sphere as
// large as its largest axis scale.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;

    template <class F>
    static void Fields(F& f) {
        Collider::Fields(f);
        f("radius", &SphereCollider::radius, Range(0, 1e4));
    }

    SphereCollider() : Collider(&radius) {}

  protected:
    ColliderGeometry ComputeGeometry() const override;
};

}  // namespace platform
