// The game's SDL window with its OpenGL context: portrait by default, resizable, drawn at the
// display's full pixel density, with fullscreen on request. It opens SDL's video (the offscreen
// driver when asked, which renders through EGL without any display), asks for OpenGL 3.3 core and
// falls back to OpenGL ES 3.0, loads the GL entry points and turns vsync on where the driver has
// it, pacing frames to the display's refresh otherwise. GameWindow owns it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/render/GlShader.h"

struct SDL_Window;

namespace platform {

struct WindowConfig {
    int width = 540;  // window points (offscreen: pixels)
    int height = 960;
    bool offscreen = false;
    // Ask for OpenGL ES 3.0 first (the phones' API), not desktop 3.3 core.
    bool preferGles = false;
    // A depth buffer in the window's own framebuffer. The game draws its 3D pass into a
    // framebuffer of its own that has one, and a software rasteriser copies into a window
    // without one much faster; only the tests of the interface's depth hiding ask for it.
    bool depthBuffer = false;
    std::string title = "Gadget Factory";
};

class Window {
  public:
    // Null with the reason if SDL's video, the window or a GL context cannot be had.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    GlDialect dialect() const { return dialect_; }
    bool offscreen() const { return offscreen_; }
    bool vsync() const { return vsync_; }
    // The OpenGL version string of the context ("4.5 (Core Profile) Mesa ...").
    const std::string& glVersion() const { return glVersion_; }

    // Pixels of the drawable (the GL viewport) and drawable pixels per window point.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    Vec2 pointScale() const { return pointScale_; }
    // Reads the sizes again (after a resize or a change of display).
    void RefreshSize();

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // Shows the drawn frame. Without vsync (or with one that does not wait), frames are paced to
    // the display's refresh rate here, unless pacing is switched off.
    void Present();
    // Off, frames without vsync are shown as soon as they are drawn (benchmarks that time each).
    void SetPaced(bool paced) { paced_ = paced; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlDialect dialect_ = GlDialect::Core330;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool paced_ = true;
    bool fullscreen_ = false;
    std::string glVersion_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    Vec2 pointScale_{1.0f};
    std::chrono::steady_clock::duration framePeriod_{};
    std::chrono::steady_clock::time_point nextFrame_{};
    std::chrono::steady_clock::time_point vsyncCheckStart_{};
    int checkedFrames_ = 0;
};

}  // namespace platform
