/*
 * Turns the seconds since the curtain came on into panel anchors and a banner scale. OnEnable
 * resets the clock and lays out the first frame; Update advances it and lays out again. Closedness
 * and BannerScale depend on the time alone, so `_elapsed` is the whole state of the animation.
 */
#include "ui/CurtainView.h"

#include <algorithm>

#include "core/LevelRoomLoader.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"

namespace gf {
namespace {

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The whole time the loader keeps the curtain on.
constexpr float kCurtainSeconds =
    LevelRoomLoader::CurtainCloseDuration + LevelRoomLoader::CurtainOpenDelay;

}  // namespace

// Two eases joined at openStart. The clamp in SmoothStep holds 0 before kCloseStart and 1 from
// closeEnd until the opening begins.
float CurtainView::Closedness(float seconds) {
    const float closeEnd = LevelRoomLoader::CurtainCloseDuration;
    const float openStart = kCurtainSeconds - kOpenSeconds;
    if (seconds < openStart)
        return SmoothStep((seconds - kCloseStart) / (closeEnd - kCloseStart));
    return 1.0f - SmoothStep((seconds - openStart) / kOpenSeconds);
}

float CurtainView::BannerScale(float seconds) {
    if (seconds >= kCurtainSeconds - kOpenSeconds)
        return 0.0f;  // gone with the old room
    // Overshoots by about a tenth before settling.
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    // u runs from -1 to 0: the sum below is 1 - 2.70158 + 1.70158 = 0 at -1, about 1.09 at -0.5
    // and 1 at 0.
    const float u = std::clamp(seconds / kBannerPopSeconds, 0.0f, 1.0f) - 1.0f;
    return std::max(0.0f, 1.0f + c3 * u * u * u + c1 * u * u);
}

void CurtainView::Awake() {
    if (_banner != nullptr) {
        _bannerMin = _banner->offsetMin;
        _bannerMax = _banner->offsetMax;
    }
}

void CurtainView::OnEnable() {
    _elapsed = 0.0f;
    if (_screen != nullptr)
        _screen->SetActive(true);
    Layout();
}

void CurtainView::OnDisable() {
    if (_screen != nullptr)
        _screen->SetActive(false);
}

void CurtainView::Update() {
    _elapsed += time().deltaTime();
    Layout();
}

void CurtainView::Layout() {
    // Open, half is 0 and the left panel spans -0.5 to 0, just off the screen; closed, 0.5 puts it
    // at 0 to 0.5.
    const float half = 0.5f * Closedness(_elapsed);
    // Each panel is half the screen wide; closed they meet in the middle.
    _leftPanel->anchorMin = platform::Vec2(half - 0.5f, 0.0f);
    _leftPanel->anchorMax = platform::Vec2(half, 1.0f);
    _rightPanel->anchorMin = platform::Vec2(1.0f - half, 0.0f);
    _rightPanel->anchorMax = platform::Vec2(1.5f - half, 1.0f);
    if (_banner != nullptr) {
        const float k = BannerScale(_elapsed);
        // Worked out from the offsets saved in Awake, not the current ones, or the scale would
        // compound from frame to frame.
        const platform::Vec2 centre = (_bannerMin + _bannerMax) * 0.5f;
        _banner->offsetMin = centre + (_bannerMin - centre) * k;
        _banner->offsetMax = centre + (_bannerMax - centre) * k;
        _banner->gameObject().SetActive(k > 0.0f);
    }
}

GF_REGISTER_COMPONENT(CurtainView);

}  // namespace gf
