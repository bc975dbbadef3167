// The world's floating on-screen joystick: the steering input the player moves with. Once per
// frame (World::Step, right after the UI pointer pass) it reads the world's Input: a pointer press
// that did not go down on a UI button places the stick where it went down and the drag deflects
// it; WASD / the arrow keys and a gamepad's left stick steer it too. A scripted hold (input
// scripts, path drivers) overrides them all. Also adds the "joystick" input-script action.
#pragma once

#include "platform/base/Math.h"

namespace platform {

class World;

class Joystick {
  public:
    // Gamepad stick deflections shorter than this count as resting.
    static constexpr float kGamepadDeadZone = 0.15f;
    static constexpr float kDefaultRadius = 100.0f;

    explicit Joystick(World& world);
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Reads this frame's sources; called by the World each frame before Update.
    void Update();

    // Deflection this frame, each in -1..1 and together within the unit circle. Vertical is +1 for
    // "up" (dragging towards the top of the screen, W, Up, stick pushed forward).
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 value() const { return value_; }
    // Some source is steering this frame (a touch held, a key held, the gamepad stick deflected, or
    // a scripted hold).
    bool IsHeld() const { return held_; }

    // A driven hold at `value` (clamped to the unit circle) until Hold is called again or Release;
    // it takes precedence over the pointer, gamepad and keyboard and is visible from the next
    // joystick update. Hold({0, 0}) keeps the stick held at rest.
    void Hold(Vec2 value);
    void Release();
    bool IsScripted() const { return scripted_; }

    // Screen geometry for the window to draw (pixels from the top-left): shown while a touch (or a
    // scripted hold) steers it. `center` is where the touch went down; `knob` is the centre
    // displaced by the deflection, at most `radius` away.
    bool visible() const { return visible_; }
    Vec2 center() const { return center_; }
    Vec2 knob() const { return knob_; }
    // Screen pixels: the radius times the interface's scale.
    float radius() const { return radius_ * scale_; }
    // Drag distance in reference pixels that gives full deflection (screen pixels times the
    // scale); non-positive values are ignored.
    void SetRadius(float pixels);
    // Screen pixels per reference pixel of the interface (a UiScaler keeps it at its factor), so
    // the stick keeps its share of the screen at every size; non-positive values are ignored.
    void SetScale(float scale);
    float scale() const { return scale_; }

    // Adds the input-script action `{"joystick": [x, y]}`: a touch held at that deflection until
    // the next "joystick" event; [0, 0] lifts it. Each value must be a number in -1..1. It is over
    // at once. Call once before parsing scripts; calling again is harmless.
    static void RegisterScriptActions();

  private:
    static Vec2 ClampToUnit(Vec2 v);
    Vec2 KeyboardValue() const;
    void UpdatePointer();

    World& world_;
    float radius_ = kDefaultRadius;
    float scale_ = 1.0f;
    Vec2 value_{0.0f};
    bool held_ = false;
    bool visible_ = false;
    Vec2 center_{0.0f};
    Vec2 knob_{0.0f};

    bool touching_ = false;  // a pointer press that belongs to the joystick is held
    Vec2 touchValue_{0.0f};

    bool scripted_ = false;
    Vec2 scriptedValue_{0.0f};
};

}  // namespace platform
