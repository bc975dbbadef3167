/*
 * Blends the screen's width and height ratios into one scale factor and hands it to the world's
 * joystick on Awake and on each Update.
 */
#include "platform/ui/UiScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Joystick.h"

namespace platform {

float UiScaler::FactorFor(Vec2 screen) const {
    // An unset reference or screen size gives 1, since the ratios below would divide by zero or
    // take the log of a number not above zero.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios of 2 and 8 at match 0.5 have logs 1 and 3, which blend to 2 and give 4.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float UiScaler::Factor() const {
    return FactorFor(world().screenSize());
}

float UiScaler::CachedFactor() {
    const Vec2 screen = world().screenSize();
    // The settings are public fields that can change unannounced, so each is compared.
    if (!worked_.valid || worked_.screen != screen || worked_.reference != referenceResolution ||
        worked_.match != matchWidthOrHeight) {
        worked_ = {screen, referenceResolution, matchWidthOrHeight, FactorFor(screen), true};
    }
    return worked_.factor;
}

void UiScaler::Awake() {
    world().joystick().SetScale(CachedFactor());
}

void UiScaler::Update() {
    world().joystick().SetScale(CachedFactor());
}

GF_REGISTER_COMPONENT(UiScaler);

}  // namespace platform
