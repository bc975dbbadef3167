#include "platform/app/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/render/GlLoader.h"

namespace platform {
namespace {

constexpr int kFallbackRefresh = 60;
// Frames watched to see whether vsync really waits.
constexpr int kVsyncCheckFrames = 30;

bool CreateContext(SDL_Window* window, bool gles, void*& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

// Keeps the GL driver's libraries loaded until the process ends. SDL unloads them with the video,
// and the few bytes the driver never frees would then be reported by the leak checker as coming
// from an unknown module; pinned, they keep their names and the checker's suppressions apply.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name == nullptr || *name == '\0')
                return 0;
            const char* driverParts[] = {"/dri/",    "libEGL_mesa", "libGLX_mesa",
                                         "libglapi", "libLLVM",     "libgallium"};
            for (const char* part : driverParts) {
                if (std::strstr(name, part) != nullptr) {
                    dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

// The display drivers worth trying here, for SDL's driver list: those whose display is announced
// in the environment (trying the others only prints their libraries' complaints). Empty when there
// is no display at all.
std::string DisplayDrivers() {
    std::string drivers;
    auto add = [&](const char* name) {
        if (!drivers.empty())
            drivers += ',';
        drivers += name;
    };
    if (std::getenv("DISPLAY") != nullptr)
        add("x11");
    if (std::getenv("WAYLAND_DISPLAY") != nullptr)
        add("wayland");
    if (access("/dev/dri", F_OK) == 0)
        add("kmsdrm");
    return drivers;
}

// Mesa's software rasteriser (llvmpipe) draws with one thread per core the process may run on,
// each taking the next tile to fill, while the game's own thread shades vertices and sorts
// triangles into tiles on one of those cores. On two cores every few frames then took twice as
// long, as if one thread had filled every tile while the other waited for its core (the p99 of
// a frame was twice its median); with one thread more than the cores it is not (p99 25 -> 15 ms,
// median 14 -> 12 ms at 1080 x 1920). A value the player set is kept; other GL drivers ignore
// the variable.
void SplitSoftwareRasterising() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return;
    const std::string threads = std::to_string(CPU_COUNT(&cores) + 1);
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    SplitSoftwareRasterising();
    if (config.offscreen) {
        // SDL_VIDEODRIVER for this process only (the hint of that name), not for its children.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const std::string drivers = DisplayDrivers();
        if (drivers.empty()) {
            error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the video: ") + SDL_GetError();
        return nullptr;
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current != nullptr ? current : "";
    if (!config.offscreen && (driver == "offscreen" || driver == "dummy")) {
        // SDL falls back to drawing nowhere; without --offscreen that is no display.
        error = "SDL found only its " + driver + " video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = config.offscreen;

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Must be set before the window exists for some drivers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, config.preferGles
                                                         ? SDL_GL_CONTEXT_PROFILE_ES
                                                         : SDL_GL_CONTEXT_PROFILE_CORE);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    bool gles = config.preferGles;
    if (!CreateContext(w->window_, gles, w->context_)) {
        gles = !gles;
        if (!CreateContext(w->window_, gles, w->context_)) {
            error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
            return nullptr;
        }
    }
    w->dialect_ = gles ? GlDialect::Es300 : GlDialect::Core330;
    SDL_GL_MakeCurrent(w->window_, w->context_);
    PinGlDriver();
    if (!GlLoader::Load(SDL_GL_GetProcAddress, error))
        return nullptr;
    if (const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION))) {
        w->glVersion_ = version;
    }

    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0 && !config.offscreen;
    SDL_DisplayMode mode{};
    int refresh = kFallbackRefresh;
    if (SDL_GetWindowDisplayMode(w->window_, &mode) == 0 && mode.refresh_rate > 0) {
        refresh = mode.refresh_rate;
    }
    w->framePeriod_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / refresh));
    w->nextFrame_ = std::chrono::steady_clock::now();
    w->RefreshSize();
    return w;
}

Window::~Window() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(context_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL closes it completely.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void Window::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    drawableWidth_ = pw > 0 ? pw : w;
    drawableHeight_ = ph > 0 ? ph : h;
    pointScale_ = Vec2(w > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(w) : 1.0f,
                       h > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(h) : 1.0f);
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

void Window::Present() {
    using Clock = std::chrono::steady_clock;
    if (!vsync_ && paced_) {
        // Frames are due one refresh period apart; one that is late starts the count again.
        const auto now = Clock::now();
        nextFrame_ += framePeriod_;
        if (nextFrame_ < now) {
            nextFrame_ = now;
        } else {
            std::this_thread::sleep_until(nextFrame_);
        }
    }
    SDL_GL_SwapWindow(window_);
    if (vsync_ && ++checkedFrames_ <= kVsyncCheckFrames) {
        // Some drivers accept a swap interval and never wait (virtual displays): if the first
        // frames come much faster than the display refreshes, pace them here instead.
        if (checkedFrames_ == 1)
            vsyncCheckStart_ = Clock::now();
        if (checkedFrames_ == kVsyncCheckFrames &&
            Clock::now() - vsyncCheckStart_ < framePeriod_ * (kVsyncCheckFrames - 1) * 3 / 4) {
            vsync_ = false;
            nextFrame_ = Clock::now();
        }
    }
}

}  // namespace platform
