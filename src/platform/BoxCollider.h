// A box-shaped collider: `size` along the object's local axes, around `center`. Physics treats it
// as the axis-aligned box around its rotated, scaled shape.
#pragma once

#include "platform/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
  public:
    Vec3 size{1.0f};

    template <class F>
    static void Fields(F& f) {
        Collider::Fields(f);
        f("size", &BoxCollider::size);
    }

    ColliderGeometry WorldGeometry() const override;

  private:
    // The last answer, kept while the transform, size and centre stay as they were.
    mutable ColliderGeometry cached_;
    mutable Vec3 cachedSize_{0.0f};
    mutable Vec3 cachedCenter_{0.0f};
    mutable std::uint32_t cachedVersion_ = 0;
    mutable bool hasCached_ = false;
};

}  // namespace platform
