// The interface's shader sources: a vertex shader that places the draw list's quads (and gives
// each its place in the list as a depth when the pass hides what opaque quads cover), and a
// fragment shader built for one shape or for every shape at once. Used by UiRenderer.
#pragma once

#include <string>

#include "platform/render/GlShader.h"

namespace platform {

class UiShaders {
  public:
    // Builds the program of `shape` (a UiShape; -1: every shape's branch in one), with text
    // outlines read on a ring of atlas reads if `ring`.
    static bool Build(int shape, bool ring, GlDialect dialect, GlShader& shader,
                      std::string& error);
};

}  // namespace platform
