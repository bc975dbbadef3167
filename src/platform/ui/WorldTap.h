// A tap on an object of the world: a press that begins on the object's collider (seen through the
// main camera, not over the interface) and ends within a given number of wall-clock seconds. The
// tap-to-buy stations keep one and feed it the pointer hooks.
#pragma once

namespace platform {

class Component;

class WorldTap {
  public:
    explicit WorldTap(double maxSeconds) : maxSeconds_(maxSeconds) {}

    // The pointer, pressed now, is over the collider of `owner`'s own object.
    static bool IsPointerOver(const Component& owner);

    // A press began at `wallSeconds`.
    void Begin(double wallSeconds) {
        pressed_ = true;
        downAt_ = wallSeconds;
    }
    // The press ended at `wallSeconds`: true if it was a tap (begun here, and short enough).
    bool End(double wallSeconds) {
        const bool wasPressed = pressed_;
        pressed_ = false;
        return wasPressed && wallSeconds - downAt_ <= maxSeconds_;
    }
    void Cancel() { pressed_ = false; }
    bool pressed() const { return pressed_; }

  private:
    double maxSeconds_;
    bool pressed_ = false;
    double downAt_ = 0.0;  // wall-clock seconds when the current press began
};

}  // namespace platform
