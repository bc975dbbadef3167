// SDL's events as the game's input: the mouse and the first finger as the pointer in drawable
// pixels (touch copies of the mouse ignored), keys by position, the window's own keys, pausing on
// minimise and focus loss, the overlay keeping the pointer, and a gamepad's stick with up as +y.
#include "platform/input/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace platform {
namespace {

using Action = WindowInput::Action;

const Vec2 kScale(2.0f, 2.0f);  // a high-density display: two pixels per point
// Finger positions are fractions of this size, while mouse positions are points multiplied by
// kScale.
const Vec2 kDrawable(1080.0f, 1920.0f);

// SDL keeps motion and button events in different members of one union, so the position must go
// into the member that belongs to the type. `which` names the mouse; SDL_TOUCH_MOUSEID there marks
// a mouse event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode, the key's place on the keyboard, is filled in. The key symbol stays zero, so
// a mapping by symbol would fail these tests.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// GoogleTest builds a new fixture for each test, so no held key, finger or pause carries over.
// Feed does not end the frame: presses and releases stay visible over several events until a test
// calls EndFrame.
class WindowInputTest : public ::testing::Test {
  protected:
    Action Feed(const SDL_Event& e, bool overlayHasPointer = false) {
        return events.Handle(e, input, kScale, kDrawable, overlayHasPointer);
    }
    WindowInput events;
    Input input;
};

// Points become pixels by the scale of 2: (100, 200) gives (200, 400), and the move to (110, 220)
// gives (220, 440).
TEST_F(WindowInputTest, TheMouseIsThePointerInDrawablePixels) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.PointerPosition(), Vec2(200.0f, 400.0f));
    Feed(Mouse(SDL_MOUSEMOTION, 110, 220));
    EXPECT_EQ(input.PointerPosition(), Vec2(220.0f, 440.0f));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 220));
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
}

TEST_F(WindowInputTest, TheFirstFingerIsThePointerAndTouchCopiesOfTheMouseAreIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // 0.5 × 1080 = 540 and 0.25 × 1920 = 480.
    EXPECT_EQ(input.PointerPosition(), Vec2(540.0f, 480.0f));
    // SDL's mouse copy of the touch, and a second finger: neither moves the pointer.
    Feed(Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Feed(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    EXPECT_EQ(input.PointerPosition(), Vec2(540.0f, 480.0f));
    Feed(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.25f));
    EXPECT_EQ(input.PointerPosition(), Vec2(270.0f, 480.0f));
    // Lifting the second finger must not release the pointer, which belongs to finger 7 until that
    // one is lifted.
    Feed(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    EXPECT_TRUE(input.GetPointer());
    Feed(Finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
    EXPECT_FALSE(input.GetPointer());
    // The next finger down takes over.
    Feed(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));
    EXPECT_EQ(input.PointerPosition(), Vec2(108.0f, 192.0f));
}

TEST_F(WindowInputTest, KeysGoToTheGameByPositionAndTheWindowKeepsItsOwn) {
    EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)), Action::None);
    EXPECT_TRUE(input.GetKey(Key::W));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    EXPECT_TRUE(input.GetKey(Key::Enter));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    EXPECT_TRUE(input.GetKey(Key::Up));
    // Ending the frame clears the fresh press of W but not its held state. Without this step
    // GetKeyDown would still be true from the first press, and the check on the repeat would prove
    // nothing.
    input.EndFrame();
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, /*repeat=*/1));
    EXPECT_FALSE(input.GetKeyDown(Key::W)) << "a key repeat is not a new press";
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_FALSE(input.GetKey(Key::W));

    EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)), Action::Quit);
    EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)), Action::ToggleOverlay);
    EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)), Action::ToggleFullscreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Feed(quit), Action::Quit);
    EXPECT_EQ(Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE)), Action::Quit);
}

// Each way into the pause is paired with its own way out, and a change of size is reported as an
// action for the caller.
TEST_F(WindowInputTest, TheGamePausesWhileMinimisedOrInTheBackground) {
    EXPECT_FALSE(events.paused());
    Feed(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(events.paused());
    Feed(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(events.paused());
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(events.paused());
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(events.paused());
    EXPECT_EQ(Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), Action::Resized);
}

// The flag comes with each event, and it must hold back mouse and finger alike: neither press may
// reach the game.
TEST_F(WindowInputTest, TheOverlayKeepsThePointerFromTheGame) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), /*overlayHasPointer=*/true);
    Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), /*overlayHasPointer=*/true);
    EXPECT_FALSE(input.GetPointerDown());
}

TEST_F(WindowInputTest, AGamepadsLeftStickSteersWithUpAsPositive) {
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added device SDL puts the device index here; the removal event further down carries
    // the instance id instead.
    added.cdevice.which = device;
    Feed(added);
    ASSERT_TRUE(events.hasGamepad());
    // SDL finds a joystick by instance id only once it is open, so this lookup has to follow the
    // feeding of the added event.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    // The axis runs from -32768 to 32767, so 16384 is about half way to the right. SDL counts up
    // as negative, so the -32768 below must come out as +1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
    // SDL passes the virtual axis values on only when it updates, so this has to come before
    // ReadGamepad.
    SDL_GameControllerUpdate();
    events.ReadGamepad(input);
    EXPECT_NEAR(input.GamepadStick().x, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(input.GamepadStick().y, 1.0f);
    events.Play(HapticPulse::Success);  // a virtual pad takes the rumble quietly

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickInstanceID(stick);
    Feed(removed);
    EXPECT_FALSE(events.hasGamepad());
    // Removal also centres the stick; otherwise the game would go on steering with the last value
    // read.
    EXPECT_EQ(input.GamepadStick(), Vec2(0.0f));
    SDL_JoystickDetachVirtual(device);
}

// Only the order of the strengths and lengths is fixed, so the values can be tuned freely as long
// as success stays the shortest and failure the longest.
TEST(WindowInputRumbleTest, EachPulseHasItsOwnFeel) {
    const auto success = WindowInput::RumbleFor(HapticPulse::Success);
    const auto failure = WindowInput::RumbleFor(HapticPulse::Failure);
    const auto medium = WindowInput::RumbleFor(HapticPulse::Medium);
    EXPECT_LT(success.milliseconds, medium.milliseconds);
    EXPECT_LT(medium.milliseconds, failure.milliseconds);
    EXPECT_GT(failure.low, success.low) << "a refusal is a heavy buzz";
    EXPECT_GT(success.high, success.low) << "a success is a light tick";
}

}  // namespace
}  // namespace platform
