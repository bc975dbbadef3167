/*
 * Turns the pointer state into a target and a speed each frame, then eases the hand's position,
 * scale and tilt by a share of the unscaled frame time. A press also starts a routine that watches
 * the step length Update records, and lets the scale settle once the hand has arrived. When
 * _delayMax seconds pass without a touch, the target becomes the rest position.
 */
#include "guidance/MarketingHand.h"

#include <algorithm>
#include <cmath>

#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace gf {
namespace {

// Keeps a blend factor within 0 and 1, so a long frame lands on the target instead of
// overshooting: speed 30 over 0.05 s gives 1.5, used as 1.
float Share(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void MarketingHand::Start() {
    // Only for recording: a player never sees it.
    if (!world().captureMode()) {
        gameObject().SetActive(false);
        return;
    }
    const platform::Vec2 screen = world().screenSize();
    _defaultPos = platform::Vec3(screen.x + 200.0f, -100.0f, 0.0f);
    transform().SetPosition(_defaultPos);
    _target = _defaultPos;
    _defaultScale = transform().localScale();
}

platform::Vec3 MarketingHand::PointerPosition() const {
    const platform::Vec2 at = input().PointerPosition();
    return platform::Vec3(at.x, world().screenSize().y - at.y, 0.0f);
}

void MarketingHand::FollowPointer() {
    const float dt = time().unscaledDeltaTime();
    if (input().GetPointerDown()) {
        _target = PointerPosition();
        _defaultPos.y = _target.y;
        _speed = PressSpeed;
        _currentDelay = 0.0f;
        // Ends the wait of an earlier press, which could otherwise set _canScale while the hand
        // still travels to the new one.
        StopRoutine(_scaler);
        _scaler = StartRoutine(ScalerDelay());
        _canScale = false;
    } else if (input().GetPointer()) {
        _target = PointerPosition();
        _defaultPos.y += (_target.y - _defaultPos.y) * Share(dt);
        _currentDelay = 0.0f;
    } else if (input().GetPointerUp()) {
        // Rests at about the height of the last touch, not always at the same spot.
        _defaultPos.y -= static_cast<float>(random().Range(-200, 200));
        StopRoutine(_scaler);
        _canScale = false;
    }
}

void MarketingHand::Update() {
    const float dt = time().unscaledDeltaTime();
    FollowPointer();

    _currentDelay += dt;
    if (_currentDelay >= _delayMax) {
        _target = _defaultPos;
        _speed = RestSpeed;
    }

    platform::Transform& t = transform();
    const platform::Vec3 scaleTarget = _defaultScale * (_canScale ? 1.0f : TravelScale);
    t.SetLocalScale(glm::mix(t.localScale(), scaleTarget, Share(dt * 20.0f)));

    const platform::Vec3 before = t.position();
    const platform::Vec3 next = glm::mix(before, _target, Share(dt * _speed));
    t.SetPosition(next);
    _lastStep = glm::length(next - before);

    const platform::Vec2 screen = world().screenSize();
    const platform::Vec3 toward(_target.x / screen.x, _target.y / screen.y, 0.0f);
    _p = glm::mix(_p, toward, Share(dt * 10.0f));
    // The mean of both screen shares; a target at the centre settles at 0.5, which gives 10
    // degrees.
    const float tilt = Share((_p.x + _p.y) * 0.5f);
    // 35 degrees at the lower left of the screen, -15 at the upper right.
    t.SetLocalRotation(
        glm::angleAxis(glm::radians(35.0f - 50.0f * tilt), platform::Vec3(0.0f, 0.0f, 1.0f)));
}

platform::Routine MarketingHand::ScalerDelay() {
    // Presses once it has arrived: when a frame moves it by no more than a pixel.
    _canScale = false;
    // _lastStep still holds the step from before the press, near zero for a resting hand, so the
    // wait must not read it until Update has moved the hand.
    co_await platform::Wait::NextFrame();
    co_await platform::Wait::While([this] { return _lastStep > 1.0f; });
    _canScale = true;
}

GF_REGISTER_COMPONENT(MarketingHand);

}  // namespace gf
