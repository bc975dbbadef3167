// The on-screen joystick: touch drags, keys and the gamepad stick all steer it, one at a time, and
// input scripts hold it.
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cat.h"
#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "support/Frame.h"

namespace platform {
namespace {

using gf::test::Cat;

using gf::test::kFrame;
constexpr float kEps = 1e-4f;
const Vec2 kTouch(400.0f, 300.0f);

std::string Describe(Vec2 v) {
    return Cat("(", std::to_string(v.x), ", ", std::to_string(v.y), ")");
}

// Compares by distance, so the tolerance covers both axes together. A failure evaluates the
// arguments again for the message, so they must have no side effects.
#define EXPECT_VEC2_NEAR(actual, expected)              \
    EXPECT_LT(glm::length((actual) - (expected)), kEps) \
        << "got " << Describe(actual) << ", want " << Describe(expected)

// What components saw in their Update, frame by frame.
struct StickWatcher : Component {
    struct Sample {
        double time;
        bool held;
        Vec2 value;
    };
    std::vector<Sample> samples;
    void Update() override {
        // Reads the stick from inside Update, which shows whether the joystick has taken in the
        // frame's input before components run.
        const Joystick& stick = world().joystick();
        samples.push_back({time().time(), stick.IsHeld(), stick.value()});
    }
};

class JoystickTest : public ::testing::Test {
  protected:
    World world;
    // Refers into world, so it must stay declared after it: members are initialised in declaration
    // order.
    Joystick& stick = world.joystick();

    // On an 800 by 600 screen kTouch is the exact middle.
    void SetUp() override { world.SetScreenSize(Vec2(800.0f, 600.0f)); }

    void Frame() { world.Step(kFrame); }

    // Puts a finger down at kTouch and drags it by `offset` pixels, a frame for each.
    void TouchAndDrag(Vec2 offset) {
        world.input().PointerDown(kTouch);
        // The step between press and move lets the stick take kTouch as its centre before the
        // finger leaves it.
        Frame();
        world.input().PointerMove(kTouch + offset);
        Frame();
    }
};

TEST_F(JoystickTest, ADragDeflectsItByTheOffsetOverTheRadiusWithUpPositive) {
    struct Case {
        Vec2 offset;  // screen pixels, y down
        Vec2 value;
    };
    // The expected values follow from a radius of 100 pixels. A drag of (300, 400) is 500 long, so
    // it is cut to the unit vector (0.6, 0.8), and y changes sign because screen y points down.
    const Case cases[] = {
        {{50.0f, 0.0f}, {0.5f, 0.0f}},     {{-100.0f, 0.0f}, {-1.0f, 0.0f}},
        {{0.0f, -100.0f}, {0.0f, 1.0f}},   {{0.0f, 30.0f}, {0.0f, -0.3f}},
        {{300.0f, 0.0f}, {1.0f, 0.0f}},     // beyond the rim: clamped
        {{300.0f, 400.0f}, {0.6f, -0.8f}},  // clamped along its direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.offset));
        TouchAndDrag(c.offset);
        EXPECT_TRUE(stick.IsHeld());
        EXPECT_VEC2_NEAR(Vec2(stick.Horizontal(), stick.Vertical()), c.value);
        EXPECT_TRUE(stick.visible());
        EXPECT_VEC2_NEAR(stick.center(), kTouch);
        // Turns the value back into screen pixels, flipping y again: (0.6, -0.8) puts the knob at
        // (460, 380), on the rim even though the finger is far beyond it.
        EXPECT_VEC2_NEAR(stick.knob(), kTouch + Vec2(c.value.x, -c.value.y) * 100.0f);

        // Lifts the finger so that the next case begins with a new press and a new centre.
        world.input().PointerUp(kTouch + c.offset);
        Frame();
        EXPECT_FALSE(stick.IsHeld());
        EXPECT_FALSE(stick.visible());
        EXPECT_VEC2_NEAR(stick.value(), Vec2(0.0f));
    }
}

TEST_F(JoystickTest, TheRadiusSetsTheDragForFullDeflectionAndComponentsSeeTheSameFrame) {
    auto* watcher = world.CreateObject("watcher")->AddComponent<StickWatcher>();
    stick.SetRadius(40.0f);
    stick.SetRadius(0.0f);  // ignored
    // 20 pixels over a radius of 40 give 0.5. With the radius of 100 it would be 0.2, and a zero
    // radius would leave nothing to divide by.
    TouchAndDrag(Vec2(20.0f, 0.0f));
    // TouchAndDrag steps the world twice, once for the press and once for the move.
    ASSERT_EQ(watcher->samples.size(), 2u);
    EXPECT_TRUE(watcher->samples[0].held);  // the touch is down, not yet dragged
    EXPECT_VEC2_NEAR(watcher->samples[0].value, Vec2(0.0f));
    EXPECT_VEC2_NEAR(watcher->samples[1].value, Vec2(0.5f, 0.0f));
}

TEST_F(JoystickTest, APressThatBeginsOnAButtonNeverMovesIt) {
    GameObject* o = world.CreateObject("button");
    auto* rect = o->AddComponent<UiRect>();
    // With both anchors at the same corner the offsets are plain pixels, so the button covers 350
    // to 450 by 250 to 350, with kTouch in its middle.
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->offsetMin = Vec2(350.0f, 250.0f);
    rect->offsetMax = Vec2(450.0f, 350.0f);
    o->AddComponent<UiButton>();

    // The finger ends at (400, 0), outside the button. Where the press began decides, not where
    // the finger is now.
    TouchAndDrag(Vec2(0.0f, -300.0f));  // down on the button, then dragged far off it
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_FALSE(stick.visible());
    EXPECT_VEC2_NEAR(stick.value(), Vec2(0.0f));

    world.input().PointerUp(kTouch);
    Frame();
    world.input().PointerDown(Vec2(100.0f, 500.0f));  // a later press beside the button steers
    Frame();
    // 50 pixels from the new press point over a radius of 100 give 0.5.
    world.input().PointerMove(Vec2(150.0f, 500.0f));
    Frame();
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_VEC2_NEAR(stick.value(), Vec2(0.5f, 0.0f));
}

TEST_F(JoystickTest, HeldKeysSteerWithDiagonalsNormalised) {
    // One over the square root of two, the length of each axis in a unit diagonal.
    constexpr float d = 0.70710678f;
    struct Case {
        std::vector<Key> keys;
        Vec2 value;
    };
    const Case cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::Up}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::Down}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::Left}, {-1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::Up, Key::Left}, {-d, d}},
        {{Key::S, Key::Right}, {d, -d}},
        {{Key::W, Key::Up}, {0, 1}},  // the same direction twice is not faster
        {{Key::A, Key::D}, {0, 0}},   // opposite keys cancel
        {{Key::W, Key::Down, Key::D}, {1, 0}},
        {{Key::Space, Key::E}, {0, 0}},  // not steering keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.value));
        for (Key k : c.keys)
            world.input().KeyDown(k);
        Frame();
        EXPECT_VEC2_NEAR(stick.value(), c.value);
        // Held follows from the net direction, not from whether keys are down: A with D cancels
        // out and counts as not held.
        EXPECT_EQ(stick.IsHeld(), c.value != Vec2(0.0f));
        // Keys steer without drawing the on-screen stick.
        EXPECT_FALSE(stick.visible());
        for (Key k : c.keys)
            world.input().KeyUp(k);
        Frame();
        EXPECT_FALSE(stick.IsHeld());
    }
}

TEST_F(JoystickTest, TheGamepadStickSteersPastItsDeadZone) {
    // The range between the dead zone's edge and full tilt is stretched to 0 to 1, so deflection
    // starts at zero without a jump and still reaches 1.
    const float rescaled =
        (0.5f - Joystick::kGamepadDeadZone) / (1.0f - Joystick::kGamepadDeadZone);
    struct Case {
        // The raw gamepad input. It shares its name with the fixture's joystick, so c.stick is
        // what goes in and stick is what is checked.
        Vec2 stick;
        Vec2 value;
    };
    const Case cases[] = {
        {{0.1f, 0.0f}, {0.0f, 0.0f}},   // resting drift
        {{0.1f, -0.1f}, {0.0f, 0.0f}},  // inside the circle, not a square
        {{0.0f, 1.0f}, {0.0f, 1.0f}},   // forward is up
        {{-1.0f, 0.0f}, {-1.0f, 0.0f}},
        {{0.5f, 0.0f}, {rescaled, 0.0f}},            // ramps from zero at the dead zone's edge
        {{1.0f, 1.0f}, {0.70710678f, 0.70710678f}},  // a square gate's corner is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.stick));
        world.input().SetGamepadStick(c.stick);
        Frame();
        EXPECT_VEC2_NEAR(stick.value(), c.value);
        EXPECT_EQ(stick.IsHeld(), c.value != Vec2(0.0f));
    }
    // The last case leaves the pad tilted, so centring it has to be shown to let go.
    world.input().SetGamepadStick(Vec2(0.0f));
    Frame();
    EXPECT_FALSE(stick.IsHeld());
}

TEST_F(JoystickTest, OneSourceSteersAtATimeScriptedThenTouchThenGamepadThenKeys) {
    // Four different vectors, so the value read back tells which source won.
    const Vec2 scripted(-1.0f, 0.0f), touch(0.5f, 0.0f), gamepad(0.0f, -1.0f), keys(0.0f, 1.0f);
    struct Case {
        bool script, finger, pad, key;
        Vec2 value;
    };
    const Case cases[] = {
        {true, true, true, true, scripted},    {false, true, true, true, touch},
        {false, false, true, true, gamepad},   {false, false, false, true, keys},
        {true, false, false, true, scripted},  {false, true, false, true, touch},
        {true, false, false, false, scripted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.value));
        if (c.script)
            stick.Hold(scripted);
        if (c.pad)
            world.input().SetGamepadStick(gamepad);
        if (c.key)
            world.input().KeyDown(Key::W);
        if (c.finger)
            TouchAndDrag(Vec2(50.0f, 0.0f));
        else
            Frame();
        EXPECT_TRUE(stick.IsHeld());
        EXPECT_VEC2_NEAR(stick.value(), c.value);

        // Lets go of every source whether or not the case used it, so nothing carries over.
        stick.Release();
        world.input().SetGamepadStick(Vec2(0.0f));
        world.input().KeyUp(Key::W);
        world.input().PointerUp(kTouch);
        Frame();
        // Fatal, because a source still active here would spoil the cases that follow.
        ASSERT_FALSE(stick.IsHeld());
    }
}

TEST_F(JoystickTest, AHoldShowsFromTheNextUpdateUntilReleasedAndATouchUnderneathResumes) {
    TouchAndDrag(Vec2(0.0f, -50.0f));
    // (3, 4) is 5 long and is clamped to (0.6, 0.8).
    stick.Hold(Vec2(3.0f, 4.0f));
    EXPECT_VEC2_NEAR(stick.value(), Vec2(0.0f, 0.5f));  // this frame's values stay put
    Frame();
    EXPECT_TRUE(stick.IsScripted());
    EXPECT_VEC2_NEAR(stick.value(), Vec2(0.6f, 0.8f));
    // The centre stays where the finger went down; the knob moves 60 pixels right and 80 up, which
    // is negative in screen y.
    EXPECT_VEC2_NEAR(stick.knob(), kTouch + Vec2(60.0f, -80.0f));

    stick.Release();
    Frame();
    // The finger was never lifted, so its 50 pixel upward drag gives 0.5 again without a new
    // press.
    EXPECT_VEC2_NEAR(stick.value(), Vec2(0.0f, 0.5f));

    world.input().PointerUp(kTouch);
    stick.Hold(Vec2(0.0f));  // held at rest: still a held stick, drawn low in the middle
    Frame();
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_TRUE(stick.visible());
    // Half of the 800 pixel width and three quarters of the 600 pixel height.
    EXPECT_VEC2_NEAR(stick.center(), Vec2(400.0f, 450.0f));
    EXPECT_VEC2_NEAR(stick.knob(), stick.center());
}

TEST_F(JoystickTest, TheJoystickScriptActionHoldsUntilTheNextJoystickEvent) {
    // Comes before Parse, which already checks the joystick value while reading the script.
    Joystick::RegisterScriptActions();
    auto* watcher = world.CreateObject("watcher")->AddComponent<StickWatcher>();
    InputScript script;
    ASSERT_TRUE(InputScript::Parse(nlohmann::json::parse(R"([
        {"at": 0.5, "joystick": [1, 0]},
        {"at": 2.5, "joystick": [0, 0]}
    ])"),
                                   "script.json", script));
    for (int i = 0; i < 180; ++i) {
        // Runs before the step so that a hold made by the script takes effect in the frame about
        // to be played.
        script.Update(world);
        Frame();
    }
    EXPECT_TRUE(script.Done());
    int heldFrames = 0;
    for (const auto& s : watcher->samples) {
        SCOPED_TRACE(s.time);
        if (s.held)
            ++heldFrames;
        // Frames right around the two events are left out, since rounding of the time decides on
        // which side they fall. After the second event the stick is not held, so [0, 0] in a
        // script lets go, unlike Hold with a zero vector.
        if (s.time < 0.5 || s.time > 2.5 + 2 * kFrame) {
            EXPECT_FALSE(s.held);
            EXPECT_VEC2_NEAR(s.value, Vec2(0.0f));
        } else if (s.time > 0.5 + kFrame && s.time < 2.5) {
            EXPECT_TRUE(s.held);
            EXPECT_VEC2_NEAR(s.value, Vec2(1.0f, 0.0f));
        }
    }
    // From 0.5 to 2.5 is 2 seconds, or 120 frames at 60 a second, with one frame allowed for
    // rounding.
    EXPECT_NEAR(heldFrames, 120, 1);
}

TEST_F(JoystickTest, TheJoystickScriptActionTakesTwoNumbersInMinusOneToOne) {
    Joystick::RegisterScriptActions();
    // Covers too few and too many numbers, values beyond either limit, a string in place of a
    // number, an object and a bare number.
    const char* bad[] = {R"([1])",      R"([0, 1.5])",  R"([-2, 0])", R"(["1", 0])",
                         R"({"x": 1})", R"([0, 0, 0])", R"(1)"};
    for (const char* value : bad) {
        InputScript script;
        // The text is well-formed JSON in every case, so the refusal has to come from
        // InputScript::Parse and not from the JSON parser.
        const std::string text = std::string(R"([{"at": 0, "joystick": )") + value + "}]";
        const Status s = InputScript::Parse(nlohmann::json::parse(text), "s.json", script);
        ASSERT_FALSE(s) << value;
        // The message must give the event's index and the field, so that a script's writer can
        // find the bad entry.
        EXPECT_NE(s.message().find("event 0: \"joystick\": expected [x, y], each -1"),
                  std::string::npos)
            << s.message();
    }
    // Both limits, -1 and 1, are themselves allowed, as are whole numbers and fractions side by
    // side.
    InputScript script;
    EXPECT_TRUE(InputScript::Parse(
        nlohmann::json::parse(
            R"([{"at": 0, "joystick": [-1, 1]}, {"at": 1, "joystick": [0.25, 0]}])"),
        "s.json", script));
}

}  // namespace
}  // namespace platform
