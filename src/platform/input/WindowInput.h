// Turns SDL's events into the world's Input: the mouse and the first finger on a touch screen are
// the primary pointer (in drawable pixels), keys are fed by name (positionally, so WASD stays put
// on any layout), the first game controller's left stick goes to SetGamepadStick (up is +y), and
// haptic pulses rumble that controller. It also tracks minimised and focus state (the game pauses
// then) and tells the window about Esc, F1, F11 and close requests. Used by GameWindow.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/input/Haptics.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Input;

class WindowInput {
  public:
    enum class Action { None, Quit, ToggleOverlay, ToggleFullscreen, Resized };

    struct Rumble {
        std::uint16_t low = 0;   // the heavy motor, 0..65535
        std::uint16_t high = 0;  // the light one
        std::uint32_t milliseconds = 0;
    };
    static Rumble RumbleFor(HapticPulse pulse);

    WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;
    ~WindowInput();

    // Feeds one event to `input`. Pointer positions are window points times `pointScale`; touch
    // positions are fractions of `drawableSize`. The flags say the developer overlay has the
    // pointer or the keyboard: then the game does not see them (Esc, F1 and F11 still work).
    Action Handle(const SDL_Event& event, Input& input, Vec2 pointScale, Vec2 drawableSize,
                  bool overlayHasPointer = false, bool overlayHasKeys = false);
    // Reads the controller's left stick into `input` ({0, 0} without a controller).
    void ReadGamepad(Input& input) const;
    // Plays a pulse on the controller, if there is one.
    void Play(HapticPulse pulse) const;

    bool hasGamepad() const { return pad_ != nullptr; }
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    // The game waits while the window is minimised or in the background.
    bool paused() const { return minimized_ || !focused_; }

  private:
    void OpenGamepad(int deviceIndex);

    _SDL_GameController* pad_ = nullptr;
    std::int32_t padId_ = -1;
    std::int64_t finger_ = 0;
    bool fingerDown_ = false;
    bool minimized_ = false;
    bool focused_ = true;
};

}  // namespace platform
