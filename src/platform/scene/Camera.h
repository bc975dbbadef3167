// A perspective camera on a scene object. It looks along its transform's forward (+Z local) with
// +Y local up and +X local to the right of the screen; scale is ignored. Screen points are in
// pixels of the world's screenSize(), from the top-left corner, y down. With isMain it makes itself
// the world's main camera (presses are cast from it) while enabled and active.
//
// ViewMatrix() maps world space to OpenGL view space (x right, y up, looking down -Z), and
// ProjectionMatrix() is the matching right-handed perspective with clip depth -1..1, so the two
// can go straight to a renderer.
//
// What WorldToScreenPoint needs of the pose, the lens and the screen is kept between calls until
// the transform's version, the field of view or the screen size changes, so labels and arrows that
// ask every frame pay for the projection only.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // Width over height of the narrowest screen that still sees the whole width fieldOfView
    // gives there: on a narrower (taller) screen the vertical field widens so the view keeps
    // that width, and a portrait layout keeps its framing at every size. 0: the vertical field
    // stays fieldOfView.
    float fitAspect = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool isMain = true;

    template <class F>
    static void Fields(F& f) {
        f("fieldOfView", &Camera::fieldOfView);
        f("fitAspect", &Camera::fitAspect);
        f("nearClip", &Camera::nearClip);
        f("farClip", &Camera::farClip);
        f("isMain", &Camera::isMain);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Width over height of the screen.
    float aspect() const;
    // The vertical field of view on the screen now (degrees), fitAspect applied.
    float VerticalFieldOfView() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // x, y: pixels from the top-left; z: distance in front of the camera along its forward
    // (negative behind it, where x and y are mirrored as a projection through the eye gives them).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray through a screen point: from the near plane, with a unit direction.
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

  private:
    // The inputs of WorldToScreenPoint, as of the transform version and lens they were read at.
    struct View {
        bool valid = false;
        std::uint32_t version = 0;
        float fieldOfView = 0.0f;
        Vec2 screenSize{0.0f};
        Vec3 position{0.0f};
        Quat inverseRotation = IdentityQuat();
        float tanHalf = 0.0f;
        float aspect = 0.0f;
    };
    const View& CurrentView() const;

    mutable View view_;
};

}  // namespace platform
