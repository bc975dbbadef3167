// The input model of one world: the primary pointer (mouse or first finger), keyboard keys and a
// gamepad's left stick. The window, input scripts and tests feed it; game code reads it.
// "Pressed" and "released" flags last for the frame in which they happened.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/base/Math.h"

namespace platform {

enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    F1,
    F11,
    Count
};

class Input {
  public:
    // "A" … "Z", "0" … "9", "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "Tab",
    // "Backspace", "F1", "F11"; case-insensitive for letters.
    static std::optional<Key> KeyFromName(std::string_view name);
    static std::string_view KeyName(Key key);

    // Feeding (window, scripts, tests).
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // The left stick of the gamepad as the window reads it: x right, y up (forward), each -1..1;
    // {0, 0} when there is no gamepad. Raw: the Joystick applies the dead zone.
    void SetGamepadStick(Vec2 stick) { gamepadStick_ = stick; }
    // Clears the per-frame flags; the world calls it at the end of every frame.
    void EndFrame();

    // Reading (game code). Positions are in pixels from the top-left corner of the screen.
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vec2 PointerPosition() const { return pointerPosition_; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].pressed; }
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].released; }
    Vec2 GamepadStick() const { return gamepadStick_; }

  private:
    struct KeyState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    Vec2 pointerPosition_{0.0f};
    Vec2 gamepadStick_{0.0f};
};

}  // namespace platform
