// A slider that glides to its value instead of jumping: each frame the UiSlider closes a share of
// the gap to the target value. The upgrade panels set the value, or hard-set it when they open.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class UiSlider;

class SmoothSlider : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_slider", &SmoothSlider::_slider);
        f("_smoothnes", &SmoothSlider::_smoothnes);
        f("_value", &SmoothSlider::_value);
    }

    // The value the slider glides to.
    float Value() const { return _value; }
    void SetValue(float value) { _value = value; }
    // Target and slider at once.
    void HardSetValue(float value);

    void Update() override;

  private:
    friend struct SmoothSliderTestAccess;

    platform::UiSlider* _slider = nullptr;
    float _smoothnes = 0.0f;  // 0 … 1: the share of the gap left after each frame
    float _value = 0.0f;      // 0 … 1
};

}  // namespace platform
