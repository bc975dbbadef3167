// A screen-edge arrow pointing the player at a target in the world. While the target is off
// screen the arrow's pivot sits on a rectangle just inside the screen edges, on the line from the
// screen centre towards the target; while it is on screen the pivot either parks far off screen
// or sits on the target, pointing away from the centre, or, given `_inScreenLift`, hovers that
// far above the target pointing down at it, clear of the chips and prices drawn on the target. With
// `_onlyOffScreen` the target counts as on screen until it is `_offScreenMargin` past the screen's
// edge, so the arrow never covers a label the target still shows near the edge. The border offset,
// the margin and the lift are in the interface's reference pixels when the pivot has a UiRect
// (scaled like the rest of the interface), else in screen pixels. Pivot positions are screen pixels
// from the lower left corner; the pivot looks along the pointing direction with up (0, 0, -1).
// Created by BorderArrowService (or placed in a level) and aimed by its users through Target. An
// arrow on the border rectangle takes its place in the world's UiEdgeLayout (when its pivot has a
// UiRect), so that it slides along the edge rather than cover a label or another arrow held there.
// Where nothing draws the world (World::drawn) the pivot is left where it is.
#pragma once

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEdgeLayout.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
}  // namespace platform

namespace gf {

class BorderArrow : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_borderOffset", &BorderArrow::_borderOffset);
        f("_canvasCamera", &BorderArrow::_canvasCamera);
        f("_arrowPivot", &BorderArrow::_arrowPivot, platform::Required());
        f("_viewInScreen", &BorderArrow::_viewInScreen);
        f("_centerOffZone", &BorderArrow::_centerOffZone);
        f("_onlyOffScreen", &BorderArrow::_onlyOffScreen);
        f("_offScreenMargin", &BorderArrow::_offScreenMargin);
        f("_inScreenLift", &BorderArrow::_inScreenLift);
    }

    // Raised when the arrow is destroyed (by its user, or with the service that made it), so that
    // users holding it let go.
    platform::Event<BorderArrow&> DestroyedEvent;

    // Measures the screen.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    platform::Transform* Target() const { return _target; }
    void SetTarget(platform::Transform* target) { _target = target; }
    float BorderOffset() const { return _borderOffset; }
    // Re-measures the border rectangle and the centre on the current screen size.
    void SetBorderOffset(float value);

    // The geometry, in pixels from the lower left corner.
    float ScreenXh() const { return _screenXh; }
    float ScreenYh() const { return _screenYh; }
    float ScreenTg() const { return _screenTg; }
    platform::Vec2 Center() const { return _center; }
    platform::GameObject* ArrowPivot() const { return _arrowPivot; }
    // The camera the target is seen through: the one set in the level, else the world's main
    // camera of the moment.
    const platform::Camera* ViewCamera() const;

    // Places the pivot for a target projected at `screenPoint` (pixels from the lower left).
    void PlaceFor(platform::Vec2 screenPoint);

  private:
    void SetBorderPos(platform::Vec2 d);
    void SetScreenPos(platform::Vec2 d);
    void Park();
    void PointAlong(platform::Vec2 d);
    // Screen pixels per configured pixel: the pivot's interface scale, or 1.
    float Scale() const;

    // Scene configuration.
    float _borderOffset = 0.0f;
    platform::Camera* _canvasCamera = nullptr;
    platform::GameObject* _arrowPivot = nullptr;
    bool _viewInScreen = false;
    float _centerOffZone = 0.0f;
    bool _onlyOffScreen = false;
    float _offScreenMargin = 0.0f;
    float _inScreenLift = 0.0f;

    // State.
    platform::Transform* _target = nullptr;
    platform::UiEdgeLayout::Ticket _edgeTicket;
    float _screenYh = 0.0f;
    float _screenXh = 0.0f;
    float _screenTg = 1.0f;
    platform::Vec2 _center{0.0f};
};

}  // namespace gf
