/*
 * Each Update projects the target to screen pixels and hands the point to PlaceFor, which chooses
 * between the border (SetBorderPos) and the screen (SetScreenPos). The placing works on the offset
 * from _center and on the half extents _screenXh and _screenYh, which SetBorderOffset measures,
 * first from Awake. An arrow on the border also claims a place at the edge, and LateUpdate adds
 * the shift the layout gives for that claim.
 */
#include "guidance/BorderArrow.h"

#include <cmath>
#include <limits>

#include "platform/app/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

// An arrow's priority at the edge: above every label's (theirs are never positive).
constexpr float kArrowPriority = 1.0f;

float SignOrPlus(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

void BorderArrow::Awake() {
    SetBorderOffset(_borderOffset);
    _screenTg = _screenYh / _screenXh;
}

const platform::Camera* BorderArrow::ViewCamera() const {
    // The main camera is looked up each time: it changes with the room being played.
    return _canvasCamera != nullptr ? _canvasCamera : world().mainCamera();
}

void BorderArrow::OnDestroy() {
    if (DestroyedEvent.HasHandlers())
        DestroyedEvent.Raise(*this);
}

float BorderArrow::Scale() const {
    const platform::UiRect* rect =
        _arrowPivot != nullptr ? _arrowPivot->GetComponent<platform::UiRect>() : nullptr;
    return rect != nullptr ? rect->scale() : 1.0f;
}

// On a 1920 by 1080 screen an offset of 60 at scale 1 gives half extents 900 and 480. Adding the
// offset back keeps the centre at (960, 540) whatever the offset.
void BorderArrow::SetBorderOffset(float value) {
    _borderOffset = value;
    const float offset = value * Scale();
    const platform::Vec2 screen = world().screenSize();
    _screenXh = std::floor(screen.x) * 0.5f - offset;
    _screenYh = std::floor(screen.y) * 0.5f - offset;
    _center = platform::Vec2(_screenXh + offset, _screenYh + offset);
}

void BorderArrow::Update() {
    const platform::Camera* camera = ViewCamera();
    if (_target == nullptr || camera == nullptr || !world().drawn())
        return;
    // The camera counts pixels from the top; the arrow from the bottom.
    const platform::Vec3 projected = camera->WorldToScreenPoint(_target->position());
    PlaceFor(platform::Vec2(projected.x, std::floor(world().screenSize().y) - projected.y));
}

void BorderArrow::LateUpdate() {
    const platform::Vec2 shift = world().ui().EdgeShift(_edgeTicket);
    if (shift.x == 0.0f && shift.y == 0.0f)
        return;
    // The pivot counts up from the bottom; the layout down from the top.
    platform::Transform& pivot = _arrowPivot->transform();
    pivot.SetPosition(pivot.position() + platform::Vec3(shift.x, -shift.y, 0.0f));
}

void BorderArrow::PlaceFor(platform::Vec2 screenPoint) {
    // The old claim goes first, since only SetBorderPos makes a new one; an arrow back on screen
    // would otherwise keep its place at the edge.
    world().ui().WithdrawFromEdge(_edgeTicket);
    const platform::Vec2 d = screenPoint - _center;
    // The border rectangle, or with _onlyOffScreen the screen and its margin.
    const float beyond = _onlyOffScreen ? (_borderOffset + _offScreenMargin) * Scale() : 0.0f;
    // With half width 900, offset 60 and margin 40 at scale 1, the limit is 1000 from the centre:
    // 40 past the edge at 960.
    if (std::abs(d.x) > _screenXh + beyond || std::abs(d.y) > _screenYh + beyond)
        SetBorderPos(d);
    else
        SetScreenPos(d);
}

// Scales d so that it ends on the border rectangle. With half extents 900 and 480 the corner slope
// is 0.533: d (1800, 480) has slope 0.267 and ends on the right side at (900, 240), while d (300,
// 960) has slope 3.2 and ends on the top at (150, 480).
void BorderArrow::SetBorderPos(platform::Vec2 d) {
    const float sx = SignOrPlus(d.x);
    const float sy = SignOrPlus(d.y);
    // A target straight above or below gets the largest slope instead of a division by zero, so x
    // comes out as practically 0.
    const float a = d.x == 0.0f ? std::numeric_limits<float>::max() : std::abs(d.y) / std::abs(d.x);
    float x = 0.0f;
    float y = 0.0f;
    if (a > _screenTg) {
        y = sy * _screenYh;
        x = sx * _screenYh / a;
    } else {
        x = sx * _screenXh;
        y = sy * _screenXh * a;
    }
    _arrowPivot->transform().SetPosition(platform::Vec3(_center.x + x, _center.y + y, 0.0f));
    PointAlong(d);
    if (const platform::UiRect* rect = _arrowPivot->GetComponent<platform::UiRect>()) {
        using platform::ScreenEdge;
        // The edge is chosen by the same slope test as the position, so the claim names the side
        // the pivot is on.
        const ScreenEdge edge = a > _screenTg ? (sy > 0.0f ? ScreenEdge::Top : ScreenEdge::Bottom)
                                              : (sx > 0.0f ? ScreenEdge::Right : ScreenEdge::Left);
        // Arrows keep their places before any label does.
        world().ui().PlaceAtEdge(_edgeTicket, rect->ScreenRect(), edge, kArrowPriority);
    }
}

void BorderArrow::SetScreenPos(platform::Vec2 d) {
    // The zone is a share of the squared half width: 0.25 parks the arrow within half of _screenXh
    // from the centre.
    if (!_viewInScreen || d.x * d.x + d.y * d.y < _screenXh * _screenXh * _centerOffZone) {
        Park();
        return;
    }
    if (_inScreenLift > 0.0f) {
        const float lift = _inScreenLift * Scale();
        _arrowPivot->transform().SetPosition(
            platform::Vec3(_center.x + d.x, _center.y + d.y + lift, 0.0f));
        PointAlong(platform::Vec2(0.0f, -1.0f));
        return;
    }
    _arrowPivot->transform().SetPosition(platform::Vec3(_center.x + d.x, _center.y + d.y, 0.0f));
    PointAlong(d);
}

void BorderArrow::Park() {
    _arrowPivot->transform().SetPosition(
        platform::Vec3(10.0f * _center.x, 10.0f * _center.y, 0.0f));
}

void BorderArrow::PointAlong(platform::Vec2 d) {
    const platform::Vec3 direction(d.x, d.y, 0.0f);
    // A zero vector has no direction to normalise, so the last rotation is kept.
    if (glm::length(direction) < 1e-6f)
        return;
    _arrowPivot->transform().SetRotation(
        glm::quatLookAtLH(glm::normalize(direction), platform::Vec3(0.0f, 0.0f, -1.0f)));
}

GF_REGISTER_COMPONENT(BorderArrow);

}  // namespace gf
