/*
 * Drives the alpha of one image from a routine. FadeOn, FadeOff and the ScreenFadeEvent listener
 * all lead to StartChangeAlpha, which keeps a single ChangeAlpha routine going. Only the instance
 * that claims the singleton sets up the image and listens.
 */
#include "ui/Fade.h"

#include <algorithm>
#include <cassert>

#include "core/EventManager.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"

namespace gf {
namespace {

using platform::Routine;
using platform::Wait;

constexpr float kCovered = 1.0f;
constexpr float kClear = 0.0f;

}  // namespace

void Fade::Awake() {
    if (!ClaimInstance())
        return;
    assert(_image != nullptr && "the fade needs its image");
    SetAlpha(_isOn ? kCovered : kClear);
    EventManager::AddListener(this, &Fade::OnScreenFade);
}

void Fade::OnDestroy() {
    // An instance that lost the claim in Awake added no listener, so it leaves before the removal.
    if (!ReleaseInstance())
        return;
    EventManager::RemoveListener(this, &Fade::OnScreenFade);
}

void Fade::OnScreenFade(ScreenFadeEvent& evt) {
    StartChangeAlpha(evt.Cover ? kCovered : kClear, evt.Duration);
}

void Fade::FadeOn(float duration) {
    StartChangeAlpha(kCovered, duration);
}

void Fade::FadeOff(float duration) {
    StartChangeAlpha(kClear, duration);
}

void Fade::StartChangeAlpha(float target, float duration) {
    // Two routines would write different alphas to the same image, so the old one stops first.
    StopRoutine(_changeAlphaCoroutine);
    _changeAlphaCoroutine = StartRoutine(ChangeAlpha(target, duration));
}

Routine Fade::ChangeAlpha(float target, float duration) {
    // Starting from the image's present alpha lets a fade that replaces another carry on without a
    // jump.
    const float start = _image->color().w;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += time().unscaledDeltaTime();
        // Fading from 1 to 0 with 0.25 of 0.5 seconds gone gives 1 + (0 - 1) * 0.5 = 0.5. The
        // clamp keeps a long last frame from overshooting the target.
        SetAlpha(start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await Wait::NextFrame();
    }
    // For a duration of 0 the loop, and its division, is skipped and this line alone sets the
    // alpha.
    SetAlpha(target);
}

void Fade::SetAlpha(float alpha) {
    platform::Vec4 color = _image->color();
    color.w = alpha;
    _color = color;
    _image->SetColor(color);
}

GF_REGISTER_COMPONENT(Fade);

}  // namespace gf
