/*
 * Moves the attached slider towards _value on every Update, or straight there on a hard set.
 */
#include "platform/ui/SmoothSlider.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiSlider.h"

namespace platform {

void SmoothSlider::HardSetValue(float value) {
    _value = value;
    if (_slider != nullptr)
        _slider->SetValue(value);
}

void SmoothSlider::Update() {
    if (_slider == nullptr)
        return;
    const float current = _slider->value();
    if (current == _value)
        return;
    // With _smoothnes at 0.75, a gap of 0.8 shrinks to 0.6, then 0.45.
    _slider->SetValue(current + (_value - current) * std::clamp(1.0f - _smoothnes, 0.0f, 1.0f));
}

GF_REGISTER_COMPONENT(SmoothSlider);

}  // namespace platform
