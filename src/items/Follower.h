// Makes its scene object trail another one (the camera rig behind the player, a label over a
// machine): its position and, optionally, its rotation close in on the target's each physics step,
// each frame or after each frame's updates, by one of four interpolation modes. With bounds it
// closes in on the nearest point of a world-space box instead (the camera rig stays over the room
// while the player walks along its walls). Talks to nobody.
#pragma once

#include "platform/base/FollowMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

using platform::FollowMode;
using platform::UpdateMode;

class Follower : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_followTarget", &Follower::_followTarget);
        f("_updateMode", &Follower::_updateMode);
        f("_followMode", &Follower::_followMode);
        f("_isMove", &Follower::_isMove);
        f("_isRotate", &Follower::_isRotate);
        f("_speed", &Follower::_speed);
        f("_maxDeltaPos", &Follower::_maxDeltaPos);
        f("_maxDeltaRot", &Follower::_maxDeltaRot);
        f("_isBounded", &Follower::_isBounded);
        f("_boundsMin", &Follower::_boundsMin);
        f("_boundsMax", &Follower::_boundsMax);
    }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

  private:
    friend struct FollowerTestAccess;

    // One step towards the target over `dt` seconds.
    void Follow(float dt);

    platform::GameObject* _followTarget = nullptr;
    UpdateMode _updateMode = UpdateMode::FIXEDUPDATE;
    FollowMode _followMode = FollowMode::LERP;
    bool _isMove = false;
    bool _isRotate = false;
    float _speed = 1.0f;
    float _maxDeltaPos = 0.0f;  // units per second (MOVETOWARDS)
    float _maxDeltaRot = 0.0f;  // degrees per second (MOVETOWARDS)
    bool _isBounded = false;
    platform::Vec3 _boundsMin{0.0f};  // world space, each axis min <= max
    platform::Vec3 _boundsMax{0.0f};

    platform::Transform* _transform = nullptr;
};

}  // namespace gf
