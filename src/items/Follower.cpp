/*
 * Each engine callback compares _updateMode with its own phase, so at most one of them drives
 * Follow, passing that phase's time delta. Follow then treats position and rotation as separate,
 * optional steps. Without a target nothing moves.
 */
#include "items/Follower.h"

#include <algorithm>

#include "platform/base/Interpolation.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace gf {

namespace ip = platform::interpolation;

void Follower::Awake() {
    _transform = &transform();
}

void Follower::FixedUpdate() {
    if (_updateMode == UpdateMode::FIXEDUPDATE)
        Follow(time().fixedDeltaTime());
}

void Follower::Update() {
    if (_updateMode == UpdateMode::UPDATE)
        Follow(time().deltaTime());
}

void Follower::LateUpdate() {
    if (_updateMode == UpdateMode::LATEUPDATE)
        Follow(time().deltaTime());
}

void Follower::Follow(float dt) {
    if (_followTarget == nullptr)
        return;
    const platform::Transform& target = _followTarget->transform();
    // The fraction of the remaining way to cover: speed 5 at 0.02 s gives 0.1, so SLERP turns a
    // tenth of the angle still left.
    const float share = _speed * dt;
    if (_isMove) {
        const platform::Vec3 from = _transform->position();
        platform::Vec3 to = target.position();
        // Sorting the corners per axis keeps the clamp range valid even when they are swapped: x
        // bounds 4 and -4 hold a target at 9 to 4.
        if (_isBounded)
            to = glm::clamp(to, glm::min(_boundsMin, _boundsMax), glm::max(_boundsMin, _boundsMax));
        _transform->SetPosition(ip::FollowStep(_followMode, from, to, share, _maxDeltaPos * dt));
    }
    if (_isRotate) {
        const platform::Quat from = _transform->rotation();
        const platform::Quat to = target.rotation();
        platform::Quat next = to;
        switch (_followMode) {
            case FollowMode::LERP:
                next = ip::Nlerp(from, to, share);
                break;
            case FollowMode::SLERP:
                next = ip::Slerp(from, to, share);
                break;
            case FollowMode::SLERPUNCLAMPED:
                next = ip::SlerpUnclamped(from, to, share);
                break;
            case FollowMode::MOVETOWARDS:
                // share plays no part here: 90 degrees per second at 0.02 s allows 1.8 degrees a
                // step.
                next = ip::RotateTowards(from, to, _maxDeltaRot * dt);
                break;
        }
        _transform->SetRotation(next);
    }
}

GF_REGISTER_COMPONENT(Follower);

}  // namespace gf
