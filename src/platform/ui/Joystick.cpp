/*
 * Boils the steering sources down to one deflection, and the geometry for drawing it, on each
 * Update. The touch state is refreshed first even if another source wins, so a finger stays
 * tracked under a scripted hold. Hold and Release only store the scripted state, which the next
 * Update picks up; the input-script action goes through those same two calls.
 */
#include "platform/ui/Joystick.h"

#include <cmath>
#include <string>

#include "platform/app/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Where a scripted hold shows the stick when no finger placed it: low in the middle of the
// screen, under the player's thumb.
constexpr Vec2 kScriptedAnchor{0.5f, 0.75f};

bool AnyHeld(const Input& input, Key a, Key b) {
    return input.GetKey(a) || input.GetKey(b);
}

// Opposite keys held together cancel out: 1 - 1 = 0.
float Axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// A radial dead zone, rescaled so the stick still ramps smoothly from 0 just past its edge.
Vec2 ApplyDeadZone(Vec2 stick, float deadZone) {
    const float length = glm::length(stick);
    // The negated test also sends a NaN length to rest, and keeps a zero length away from the
    // division below.
    if (!(length > deadZone))
        return Vec2(0.0f);
    // With a dead zone of 0.15, a length of 0.575 becomes 0.425 / 0.85 = 0.5; a length past 1 is
    // capped at full deflection.
    const float scaled = std::fmin((length - deadZone) / (1.0f - deadZone), 1.0f);
    return stick * (scaled / length);
}

std::string ValidateDeflection(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return "expected [x, y], each -1 … 1";
    for (const nlohmann::json& n : v) {
        const double d = n.get<double>();
        if (!(d >= -1.0 && d <= 1.0))
            return "expected [x, y], each -1 … 1";
    }
    return {};
}

InputScript::Finished StartDeflection(const nlohmann::json& v, World& world) {
    // Relies on ValidateDeflection having accepted v, as neither the size nor the number types are
    // checked here.
    const Vec2 value(v[0].get<float>(), v[1].get<float>());
    if (value == Vec2(0.0f))
        world.joystick().Release();
    else
        world.joystick().Hold(value);
    return {};
}

}  // namespace

Joystick::Joystick(World& world) : world_(world) {}

Vec2 Joystick::ClampToUnit(Vec2 v) {
    // Dividing by a non-finite length would spread NaN into the value and the knob position, so
    // such input counts as rest.
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        return Vec2(0.0f);
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

void Joystick::SetRadius(float pixels) {
    if (pixels > 0.0f)
        radius_ = pixels;
}

void Joystick::SetScale(float scale) {
    if (scale > 0.0f && std::isfinite(scale))
        scale_ = scale;
}

void Joystick::Hold(Vec2 value) {
    scripted_ = true;
    scriptedValue_ = ClampToUnit(value);
}

void Joystick::Release() {
    scripted_ = false;
    scriptedValue_ = Vec2(0.0f);
}

Vec2 Joystick::KeyboardValue() const {
    const Input& input = world_.input();
    const Vec2 v(Axis(AnyHeld(input, Key::A, Key::Left), AnyHeld(input, Key::D, Key::Right)),
                 Axis(AnyHeld(input, Key::S, Key::Down), AnyHeld(input, Key::W, Key::Up)));
    // Two keys give (1, 1), which is longer than 1; the factor brings it to about (0.71, 0.71), so
    // a diagonal is no stronger than a straight push.
    return v.x != 0.0f && v.y != 0.0f ? v * (1.0f / std::sqrt(2.0f)) : v;
}

void Joystick::UpdatePointer() {
    const Input& input = world_.input();
    // A press that went down on a button belongs to the UI for its whole life.
    if (input.GetPointerDown() && !world_.ui().PointerOverUi()) {
        touching_ = true;
        center_ = input.PointerPosition();
    }
    // Tested after the press, so a press already lifted by this frame leaves no touch behind.
    if (!input.GetPointer())
        touching_ = false;
    if (!touching_) {
        touchValue_ = Vec2(0.0f);
        return;
    }
    const Vec2 offset = input.PointerPosition() - center_;
    // Screen y grows downwards, hence the sign. At a radius of 100, dragging 50 pixels up gives
    // (0, 0.5).
    touchValue_ = ClampToUnit(Vec2(offset.x, -offset.y) / radius());
}

void Joystick::Update() {
    UpdatePointer();
    const Vec2 gamepad = ApplyDeadZone(world_.input().GamepadStick(), kGamepadDeadZone);
    const Vec2 keyboard = KeyboardValue();

    // One source steers at a time: scripted hold, then touch, then gamepad, then keys.
    held_ = true;
    if (scripted_)
        value_ = scriptedValue_;
    else if (touching_)
        value_ = touchValue_;
    else if (gamepad != Vec2(0.0f))
        value_ = ClampToUnit(gamepad);
    else if (keyboard != Vec2(0.0f))
        value_ = keyboard;
    else {
        value_ = Vec2(0.0f);
        held_ = false;
    }

    visible_ = scripted_ || touching_;
    // A finger that is down keeps its own centre even while a script overrides its value.
    if (scripted_ && !touching_)
        center_ = world_.screenSize() * kScriptedAnchor;
    knob_ = visible_ ? center_ + Vec2(value_.x, -value_.y) * radius() : center_;
}

void Joystick::RegisterScriptActions() {
    InputScript::RegisterAction("joystick", {ValidateDeflection, StartDeflection});
}

}  // namespace platform
