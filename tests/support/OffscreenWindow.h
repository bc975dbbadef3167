// An offscreen game window for the tests that draw and read pixels back, opened at a size and for
// a GL dialect: desktop OpenGL, or OpenGL ES 3 where the machine has it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/GameWindow.h"
#include "platform/app/World.h"

namespace gf::test {

// Null, with the reason in `why`, when the machine has no offscreen OpenGL, or no OpenGL ES when
// `gles` asks for it. The window's own framebuffer has a depth buffer if `depthBuffer`.
inline std::unique_ptr<platform::GameWindow> OpenOffscreenWindow(int width, int height, bool gles,
                                                                 std::string& why,
                                                                 bool depthBuffer = false) {
    platform::GameWindowConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.offscreen = true;
    config.window.preferGles = gles;
    config.window.depthBuffer = depthBuffer;
    std::string warning;
    std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open(config, why, warning);
    if (window && gles && window->window().dialect() != platform::GlDialect::Es300) {
        why = "no OpenGL ES here";
        return nullptr;
    }
    return window;
}

// Runs `body(window, world)` once for each dialect, with a new world attached to a new offscreen
// window of that size (with a depth buffer of its own if `depthBuffer`): desktop OpenGL (the test
// is skipped on a machine without it) and OpenGL ES 3 where the machine has it.
template <class Body>
void ForEachGlDialect(int width, int height, Body body, bool depthBuffer = false) {
    for (const bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES" : "desktop OpenGL");
        platform::World world;
        std::string error;
        // The window goes before the world: it detaches from it.
        std::unique_ptr<platform::GameWindow> window =
            OpenOffscreenWindow(width, height, gles, error, depthBuffer);
        if (!window && !gles)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        if (!window)
            continue;  // no OpenGL ES here; the desktop row has run
        window->Attach(world);
        body(*window, world);
    }
}

}  // namespace gf::test
