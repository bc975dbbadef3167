// Draws a UiDrawList over the frame with OpenGL in one call: shapes are shaded from their signed
// distance (antialiased edges), text samples the font atlas, which is uploaded again whenever a
// new size was baked. Owned by GameWindow; the GL context must be current while it lives.
#pragma once

#include <string>

#include "platform/render/GlShader.h"

namespace platform {

class FontAtlas;
class UiDrawList;

class UiRenderer {
  public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    bool Init(GlDialect dialect, std::string& error);
    // Draws the list over a viewport of `width` × `height` pixels (depth test off, blended).
    void Draw(const UiDrawList& list, FontAtlas* font, int width, int height);

  private:
    GlShader shader_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned texture_ = 0;
    std::size_t capacity_ = 0;    // bytes
    std::size_t atlasBytes_ = 0;  // of the font atlas once uploaded
    int screenUniform_ = -1;
    int atlasUniform_ = -1;
};

}  // namespace platform
