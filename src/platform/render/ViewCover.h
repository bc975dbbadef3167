// Whether one opaque box hides the far plane behind every pixel of a view, so that the sky, drawn
// at the far plane, would show nowhere and need not be drawn. SceneRenderer asks it about the
// boxes of its draw list each frame (a room's floor usually fills the view); plain geometry, no
// GL.
#pragma once

#include "platform/base/Math.h"

namespace platform {

class ViewCover {
  public:
    // True only if every pixel's view ray, between the near plane and just short of the far
    // plane, enters the box drawn with `model` (the unit cube around the origin) from outside:
    // the near plane crosses none of it and the rays through the four screen corners hit it.
    // Sheared, mirrored or flat boxes are never counted as covering.
    static bool BoxHidesFarPlane(const Mat4& model, const Mat4& inverseViewProjection);
};

}  // namespace platform
