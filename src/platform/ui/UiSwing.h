// Moves its object's UiRect back and forth along a figure of eight (a Lissajous curve of one turn
// across and two up and down) around where the level put it: a hand that shows how to drag, an
// arrow that beckons. Amplitudes are in the interface's reference pixels; it runs on unscaled
// time, so it keeps moving while the game is paused behind a popup.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiRect;

class UiSwing final : public Component {
  public:
    Vec2 amplitude{60.0f, 0.0f};  // reference pixels across and down
    float period = 1.6f;          // seconds for one figure

    template <class F>
    static void Fields(F& f) {
        f("amplitude", &UiSwing::amplitude);
        f("period", &UiSwing::period);
    }

    // The offset from the rest position `seconds` into a figure.
    Vec2 OffsetAt(float seconds) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    UiRect* rect_ = nullptr;
    Vec2 restMin_{0.0f};
    Vec2 restMax_{0.0f};
    float elapsed_ = 0.0f;
};

}  // namespace platform
