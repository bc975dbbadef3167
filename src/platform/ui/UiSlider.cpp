/*
 * Keeps a value inside a range and reports it as a share of that range.
 */
#include "platform/ui/UiSlider.h"

#include <algorithm>
#include <utility>

#include "platform/scene/ComponentRegistry.h"

namespace platform {

// Fields() binds the members directly, past the setters, so the loaded range is put in order here.
void UiSlider::Awake() {
    SetRange(minValue_, maxValue_);
}

void UiSlider::SetValue(float value) {
    // std::clamp needs minValue_ <= maxValue_, which SetRange ensures.
    value_ = std::clamp(value, minValue_, maxValue_);
}

void UiSlider::SetRange(float minValue, float maxValue) {
    if (maxValue < minValue)
        std::swap(minValue, maxValue);
    minValue_ = minValue;
    maxValue_ = maxValue;
    SetValue(value_);
}

float UiSlider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    return range > 0.0f ? (value_ - minValue_) / range : 0.0f;
}

GF_REGISTER_COMPONENT(UiSlider);

}  // namespace platform
