/*
 * Remembers the rectangle's two offsets once, in Awake, and each frame rewrites them as that rest
 * plus a shift, so other changes to them do not last.
 */
#include "platform/ui/UiSwing.h"

#include <cmath>

#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

Vec2 UiSwing::OffsetAt(float seconds) const {
    if (period <= 0.0f)
        return Vec2(0.0f);
    // With amplitude (60, 20) and period 1.6, 0.2 seconds gives about (42, 20) and 0.4 gives (60,
    // 0).
    const float turn = 6.2831853f * seconds / period;
    return Vec2(amplitude.x * std::sin(turn), amplitude.y * std::sin(2.0f * turn));
}

void UiSwing::Awake() {
    rect_ = gameObject().GetComponent<UiRect>();
    if (rect_ != nullptr) {
        restMin_ = rect_->offsetMin;
        restMax_ = rect_->offsetMax;
    }
}

void UiSwing::OnEnable() {
    elapsed_ = 0.0f;
}

void UiSwing::Update() {
    if (rect_ == nullptr)
        return;
    // The floor on the period keeps fmod from a zero divisor, which would give NaN.
    elapsed_ = std::fmod(elapsed_ + time().unscaledDeltaTime(), std::max(period, 1e-3f));
    const Vec2 shift = OffsetAt(elapsed_);
    rect_->offsetMin = restMin_ + shift;
    rect_->offsetMax = restMax_ + shift;
}

GF_REGISTER_COMPONENT(UiSwing);

}  // namespace platform
