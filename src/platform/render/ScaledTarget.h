// Where the 3D pass draws when it runs below the window's resolution, or whenever the window's own
// framebuffer has no depth buffer: a colour texture and a depth buffer of the pass's size, copied
// or stretched over the window afterwards by a full-screen rectangle that samples the texture,
// each drawn pixel repeated where the window has a whole number of pixels to it (the same size,
// half the size) and filtered otherwise. A software rasteriser (Mesa's llvmpipe) copies rows for
// such a rectangle instead of shading each pixel when the texture is in the window's byte order
// and the window has no depth buffer: the window is opened without one for that.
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
    GlDialect dialect_ = GlDialect::Core330;
};

}  // namespace platform
