/*
 * Opens and closes a popup in timed steps. OpenPopup and ClosePopup each stop the routine held in
 * _openCloseCoroutine and start their own, so a new request replaces the old one at whatever wait
 * it had reached. Derived classes add buttons through WireButton, which records each subscription
 * for OnDestroy to undo.
 */
#include "ui/Popup.h"

#include <cassert>
#include <utility>

#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"

namespace gf {
namespace {

using platform::Routine;
using platform::Wait;

}  // namespace

void Popup::Awake() {
    assert(_body != nullptr && "a popup needs its body");
    _body->SetActive(false);
    WireButton(_closePopupButton, [this] { ClosePopup(); });
}

void Popup::OnDestroy() {
    // The wired actions capture the popup's this pointer, so no subscription may outlive it.
    for (const Wiring& wiring : _wirings)
        wiring.button->onClick.Unsubscribe(wiring.token);
    _wirings.clear();
}

void Popup::WireButton(platform::UiButton* button, std::function<void()> action) {
    if (button == nullptr)
        return;
    const platform::EventToken token = button->onClick.Subscribe(std::move(action));
    _wirings.push_back(Wiring{button, token});
}

void Popup::OpenPopup() {
    gameObject().SetActive(true);
    // An inactive parent keeps the popup inactive even after SetActive(true); no routine is
    // started then.
    if (!gameObject().activeInHierarchy())
        return;
    StopRoutine(_openCloseCoroutine);
    _openCloseCoroutine = StartRoutine(OpenRoutine());
}

void Popup::ClosePopup() {
    if (!gameObject().activeInHierarchy())
        return;
    StopRoutine(_openCloseCoroutine);
    _openCloseCoroutine = StartRoutine(CloseRoutine());
}

Routine Popup::OpenRoutine() {
    co_await Wait::Seconds(_openDelay);
    // SetOpenFlag skips animators on inactive objects, so those under the body need it active
    // first.
    _body->SetActive(true);
    SetOpenFlag(true);
}

Routine Popup::CloseRoutine() {
    co_await Wait::Seconds(_closeDelay);
    // The flag clears while the body is still up, which gives the animators _closeAnimDuration to
    // play. With a delay of 0.2 and an animation of 0.3, the body goes about 0.5 seconds after the
    // request.
    SetOpenFlag(false);
    co_await Wait::Seconds(_closeAnimDuration);
    _body->SetActive(false);
    gameObject().SetActive(false);
}

void Popup::SetOpenFlag(bool isOpen) {
    for (platform::Animator* animator : _animators) {
        if (animator != nullptr && animator->gameObject().activeInHierarchy())
            animator->SetBool(AnimatorOpenPopupBoolKey, isOpen);
    }
}

GF_REGISTER_COMPONENT(Popup);

}  // namespace gf
