// An offscreen game window for the tests that draw and read pixels back, opened at a size and for
// a GL dialect: desktop OpenGL, or OpenGL ES 3 where the machine has it.
#pragma once

#include <memory>
#include <string>

#include "platform/app/GameWindow.h"

namespace gf::test {

// Null, with the reason in `why`, when the machine has no offscreen OpenGL, or no OpenGL ES when
// `gles` asks for it.
inline std::unique_ptr<platform::GameWindow> OpenOffscreenWindow(int width, int height, bool gles,
                                                                 std::string& why) {
    platform::GameWindowConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.offscreen = true;
    config.window.preferGles = gles;
    std::string warning;
    std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open(config, why, warning);
    if (window && gles && window->window().dialect() != platform::GlDialect::Es300) {
        why = "no OpenGL ES here";
        return nullptr;
    }
    return window;
}

}  // namespace gf::test
