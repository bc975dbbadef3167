// A free-standing ground probe: each frame it sweeps a box (the size of its probe object) straight
// down against a set of physics layers and remembers whether it hit ground and the ground's normal.
// Offers a projection of a direction onto that ground. Asks the world's Physics only.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

class GroundChecker : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_layerMask", &GroundChecker::_layerMask);
        f("_boxCastForm", &GroundChecker::_boxCastForm);
        f("_boxCastDistance", &GroundChecker::_boxCastDistance);
    }

    bool IsGrounded() const { return _isGrounded; }
    // The normal of the last ground hit (kept while nothing is hit).
    const platform::Vec3& GroundNormal() const { return _groundNormal; }
    // `forward` without its part along the ground normal.
    platform::Vec3 ProjectOnGround(const platform::Vec3& forward) const;

    void Update() override;

  private:
    friend struct GroundCheckerTestAccess;

    int _layerMask = ~0;  // physics layers, as bits 1 << layer
    // Where the box starts; its local scale gives the half extents.
    platform::GameObject* _boxCastForm = nullptr;
    float _boxCastDistance = 0.0f;

    bool _isGrounded = false;
    platform::Vec3 _groundNormal{0.0f, 1.0f, 0.0f};
};

}  // namespace gf
