/*
 * Translates SDL events into calls on Input and tells the window by return value what it must do
 * itself, such as quit or resize. Handle keeps state between events: the finger that acts as the
 * pointer, the open controller, and whether the window is minimised or focused. One controller is
 * used at a time; OpenGamepad takes the first usable one and ignores others while it is open. The
 * stick is not event driven: ReadGamepad polls it.
 */
#include "platform/input/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "platform/input/Input.h"

namespace platform {
namespace {

// SDL axes run from -32768 to 32767, so the lowest value divides to just under -1 and Axis clamps
// it.
constexpr float kAxisMax = 32767.0f;

// SDL's scancode names match the engine's key names except for the Enter keys.
std::optional<Key> KeyOf(SDL_Scancode scancode) {
    // SDL calls these "Return" and "Keypad Enter", which KeyFromName would not find.
    if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)
        return Key::Enter;
    const char* name = SDL_GetScancodeName(scancode);
    // SDL gives an empty name for scancodes it has none for.
    if (name == nullptr || *name == '\0')
        return std::nullopt;
    return Input::KeyFromName(std::string_view(name));
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / kAxisMax, -1.0f,
                      1.0f);
}

}  // namespace

WindowInput::Rumble WindowInput::RumbleFor(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Success:
            return Rumble{0x2000, 0x9000, 60};
        case HapticPulse::Failure:
            return Rumble{0xC000, 0x4000, 220};
        case HapticPulse::Medium:
            return Rumble{0x7000, 0x7000, 110};
    }
    // Reached for a value outside the enum: zero strength for zero time.
    return Rumble{};
}

WindowInput::WindowInput() {
    // Without the subsystem the game goes on with pad_ null, which the other methods accept.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    // Controllers plugged in before the game started are announced as added too.
    for (int i = 0; i < SDL_NumJoysticks() && pad_ == nullptr; ++i)
        OpenGamepad(i);
}

WindowInput::~WindowInput() {
    // The controller is closed before its subsystem shuts down, since the handle belongs to it.
    if (pad_ != nullptr)
        SDL_GameControllerClose(pad_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowInput::OpenGamepad(int deviceIndex) {
    if (pad_ != nullptr || !SDL_IsGameController(deviceIndex))
        return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    // Removal events carry this instance id, whereas deviceIndex is a position in the current list
    // and can shift.
    if (pad_ != nullptr)
        padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
}

WindowInput::Action WindowInput::Handle(const SDL_Event& e, Input& input, Vec2 pointScale,
                                        Vec2 drawableSize, bool overlayHasPointer,
                                        bool overlayHasKeys) {
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Action::Quit;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return Action::Resized;
                default:
                    break;
            }
            return Action::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        // The which member is read through e.button for motion events too; it sits at the same
        // place in both SDL structs.
        case SDL_MOUSEMOTION: {
            // Touches arrive as fingers below; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || overlayHasPointer)
                return Action::None;
            if (e.type == SDL_MOUSEMOTION) {
                input.PointerMove(Vec2(e.motion.x, e.motion.y) * pointScale);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                // On a display with 2 pixels per point, a click at (100, 50) becomes (200, 100).
                const Vec2 at = Vec2(e.button.x, e.button.y) * pointScale;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.PointerDown(at);
                else
                    input.PointerUp(at);
            }
            return Action::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1: x 0.5 on a drawable 1080 wide gives pixel 540.
            const Vec2 at = Vec2(e.tfinger.x, e.tfinger.y) * drawableSize;
            if (e.type == SDL_FINGERDOWN) {
                // A second finger is ignored until the first one lifts.
                if (fingerDown_ || overlayHasPointer)
                    return Action::None;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                input.PointerDown(at);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                // Not gated by overlayHasPointer, so a press the game has seen is also released
                // when the overlay takes over midway.
                if (e.type == SDL_FINGERMOTION) {
                    input.PointerMove(at);
                } else {
                    fingerDown_ = false;
                    input.PointerUp(at);
                }
            }
            return Action::None;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = e.key.keysym.scancode;
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                // These three keys return before KeyDown, so the game does not see them pressed;
                // the later KeyUp finds no held key and raises no flag.
                if (code == SDL_SCANCODE_ESCAPE)
                    return Action::Quit;
                if (code == SDL_SCANCODE_F1)
                    return Action::ToggleOverlay;
                if (code == SDL_SCANCODE_F11)
                    return Action::ToggleFullscreen;
            }
            // Held keys repeat their down event; the game gets the first.
            if (e.key.repeat != 0)
                return Action::None;
            const std::optional<Key> key = KeyOf(code);
            if (!key)
                return Action::None;
            // A key already down still comes up in the game when the overlay took the keyboard.
            if (e.type == SDL_KEYUP)
                input.KeyUp(*key);
            else if (!overlayHasKeys)
                input.KeyDown(*key);
            return Action::None;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(e.cdevice.which);
            return Action::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ != nullptr && e.cdevice.which == padId_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padId_ = -1;
                // Centres the stick at once, so a push held at removal does not linger until the
                // next ReadGamepad.
                input.SetGamepadStick(Vec2(0.0f));
            }
            return Action::None;
        default:
            return Action::None;
    }
}

void WindowInput::ReadGamepad(Input& input) const {
    if (pad_ == nullptr) {
        input.SetGamepadStick(Vec2(0.0f));
        return;
    }
    // SDL's y axis points down; the engine's stick points up for forward.
    input.SetGamepadStick(
        Vec2(Axis(pad_, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad_, SDL_CONTROLLER_AXIS_LEFTY)));
}

void WindowInput::Play(HapticPulse pulse) const {
    if (pad_ == nullptr)
        return;
    const Rumble r = RumbleFor(pulse);
    // The result is ignored: a controller without rumble motors just stays still.
    SDL_GameControllerRumble(pad_, r.low, r.high, r.milliseconds);
}

}  // namespace platform
