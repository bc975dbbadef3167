// A box-shaped collider: `size` along the object's local axes, around `center`. Physics treats it
// as the axis-aligned box around its rotated, scaled shape.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
  public:
    Vec3 size{1.0f};

    template <class F>
    static void Fields(F& f) {
        Collider::Fields(f);
        f("size", &BoxCollider::size, Range(0, 1e4));
    }

    BoxCollider() : Collider(&size) {}

  protected:
    ColliderGeometry ComputeGeometry() const override;
};

}  // namespace platform
