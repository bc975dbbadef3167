// Where the 3D pass draws when it runs below the window's resolution: a colour texture and a depth
// buffer of the reduced size, stretched over the window afterwards by a full-screen quad that
// samples the texture, each drawn pixel repeated where the window has a whole number of pixels to
// it (half the size) and filtered otherwise. On a software rasteriser that is a plain textured
// fill, as costly as glBlitFramebuffer when filtered and about half as costly when repeating.
// Owned by SceneRenderer; the GL context must be current while it lives.
#pragma once

#include <string>

#include "platform/render/GlShader.h"

namespace platform {

class ScaledTarget {
  public:
    ScaledTarget() = default;
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;
    ~ScaledTarget();

    // Builds the stretching program; false with the reason.
    bool Init(GlDialect dialect, std::string& error);
    // Binds the framebuffer, made or resized to `width` × `height`, with its viewport; false
    // (the window's framebuffer left bound) if the driver refuses one of that size.
    bool Bind(int width, int height);
    // Draws what was drawn into the framebuffer over the window's `width` × `height` pixels,
    // depth test, blending and culling off; the window's framebuffer stays bound.
    void Stretch(int width, int height);

  private:
    void Delete();

    GlShader stretch_;
    int sourceUniform_ = -1;
    unsigned emptyVao_ = 0;  // the full-screen triangle is made in the vertex shader
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;  // texture
    unsigned depth_ = 0;  // renderbuffer
    int width_ = 0;
    int height_ = 0;
    int filter_ = 0;  // the texture's filter (GL_NEAREST, GL_LINEAR), 0 before it is set
};

}  // namespace platform
