// What the run loop asks of the game on screen, and where it comes from. The window and all that
// draws into it (GameWindow, built on SDL, OpenGL and ImGui) live in a module of their own beside
// the executable, which Open loads only when a window is asked for: a headless run never loads
// SDL's display and audio libraries. The module stays loaded for the rest of the process.
#pragma once

#include <memory>
#include <string>

#include "platform/app/Window.h"
#include "platform/base/Status.h"

namespace platform {

class World;

struct GameWindowConfig {
    WindowConfig window;
    // The content's models folder (ModelLibrary); empty for none.
    std::string modelsFolder;
    // The interface font; empty for DejaVu Sans from the system.
    std::string fontPath;
    // Opens the audio device for the game's sounds (the game's window; off for those that only
    // draw).
    bool sound = false;
};

class GameScreen {
  public:
    // The module's file name, looked for beside the running executable.
    static constexpr const char* kModuleFile = "gadget_factory_window.so";
    // The module's one entry point: GameWindow::Open, released to the caller (null on failure).
    static constexpr const char* kOpenSymbol = "gf_open_game_screen";
    using OpenFunction = GameScreen* (*)(const GameWindowConfig& config, std::string& error,
                                         std::string& warning);

    // Loads the module (once) and opens the window. Null with the reason if the module cannot be
    // loaded or there is no window to be had; usable-window problems come back in `warning`.
    static std::unique_ptr<GameScreen> Open(const GameWindowConfig& config, std::string& error,
                                            std::string& warning);

    GameScreen() = default;
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;
    virtual ~GameScreen();

    // Sets the world's screen size, haptics sink and sound output; call before loading the level.
    virtual void Attach(World& world) = 0;
    // Handles every pending event; false once the player asked to quit.
    virtual bool PollEvents() = 0;
    // Minimised or in the background: the run loop steps no frames.
    virtual bool paused() const = 0;
    // Sleeps until an event arrives or `seconds` pass (for the paused loop).
    virtual void WaitForEvent(double seconds) = 0;
    // Draws the attached world and shows it (the frame took `frameSeconds`).
    virtual void RenderAndPresent(float frameSeconds) = 0;
    // Draws the current state once more and writes it as a PNG.
    virtual Status SaveScreenshot(const std::string& path) = 0;
};

}  // namespace platform
