// Where the frame is seen from: the view and projection matrices of the world's main camera for
// the current screen size, or, while the level has no camera, an overview looking down at the
// origin from behind and above (so rooms still show). Also projects world points to screen pixels
// the way the renderer draws them. Built by the window each frame; tests use it to find things in
// screenshots.
#pragma once

#include "platform/base/Math.h"

namespace platform {

class World;

class RenderView {
  public:
    // The overview used without a main camera.
    static constexpr float kFallbackFieldOfView = 60.0f;
    static Vec3 FallbackEye() { return Vec3(0.0f, 14.0f, -13.0f); }

    static RenderView FromWorld(const World& world);

    const Mat4& view() const { return view_; }
    const Mat4& projection() const { return projection_; }
    const Mat4& viewProjection() const { return viewProjection_; }
    Vec3 eye() const { return eye_; }
    Vec2 screenSize() const { return screen_; }
    bool fromCamera() const { return fromCamera_; }

    // Pixels from the top-left corner, y down; z is the distance in front of the eye (negative
    // behind it).
    Vec3 WorldToScreen(const Vec3& world) const;

  private:
    Mat4 view_{1.0f};
    Mat4 projection_{1.0f};
    Mat4 viewProjection_{1.0f};
    Vec3 eye_{0.0f};
    Vec2 screen_{1.0f};
    bool fromCamera_ = false;
};

}  // namespace platform
