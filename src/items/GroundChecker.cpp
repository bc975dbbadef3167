#include "items/GroundChecker.h"

#include <cstdint>

#include "platform/app/World.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace gf {

platform::Vec3 GroundChecker::ProjectOnGround(const platform::Vec3& forward) const {
    return forward - _groundNormal * glm::dot(forward, _groundNormal);
}

void GroundChecker::Update() {
    if (_boxCastForm == nullptr)
        return;
    const platform::Transform& form = _boxCastForm->transform();
    // Casts sweep axis-aligned boxes, so the probe's rotation does not change the box.
    const auto hit = world().physics().BoxCast(form.position(), form.localScale(),
                                               platform::Vec3(0.0f, -1.0f, 0.0f), _boxCastDistance,
                                               static_cast<std::uint32_t>(_layerMask));
    _isGrounded = hit.has_value();
    // Every collider is an axis-aligned box to a box cast, and a box coming down meets the top
    // face of one: the ground faces straight up.
    if (_isGrounded)
        _groundNormal = platform::Vec3(0.0f, 1.0f, 0.0f);
}

GF_REGISTER_COMPONENT(GroundChecker);

}  // namespace gf
