// A user-interface bar showing a value between a minimum and a maximum (progress, timers), drawn
// inside the object's UiRect. Game code sets the value; the renderer reads normalizedValue().
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class UiSlider final : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("minValue", &UiSlider::minValue_);
        f("maxValue", &UiSlider::maxValue_);
        f("value", &UiSlider::value_);
    }

    // A value from the level file is clamped too.
    void Awake() override;

    float value() const { return value_; }
    // Clamped to minValue() … maxValue().
    void SetValue(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Sets the range and clamps the value into it; a reversed range is swapped.
    void SetRange(float minValue, float maxValue);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;

  private:
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace platform
