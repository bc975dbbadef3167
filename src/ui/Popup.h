// A screen-space popup: its body appears after an opening delay and goes after a closing delay and
// the closing animation, with the "IsOpen" flag set on its animators in between. Waits run on game
// time; the last open or close request wins. The base of StartPopup, WinPopup and LosePopup;
// UIController and upgrade zones open and close them.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiButton.h"

namespace gf {

class Popup : public platform::Component {
  public:
    static constexpr const char* AnimatorOpenPopupBoolKey = "IsOpen";

    template <class F>
    static void Fields(F& f) {
        f("_body", &Popup::_body, platform::Required());
        f("_openDelay", &Popup::_openDelay);
        f("_closeDelay", &Popup::_closeDelay);
        f("_closeAnimDuration", &Popup::_closeAnimDuration);
        f("_animators", &Popup::_animators);
        f("_closePopupButton", &Popup::_closePopupButton);
    }

    // Hides the body and wires the buttons.
    void Awake() override;
    void OnDestroy() override;

    // Activates the popup's object and, if that makes it active in the scene, shows the body after
    // the opening delay.
    void OpenPopup();
    // If the popup is active in the scene: after the closing delay clears "IsOpen", after the
    // closing animation hides the body and the popup's object.
    void ClosePopup();
    // The body is on the screen (between the opening delay and the end of the closing).
    bool IsShown() const { return _body != nullptr && _body->activeInHierarchy(); }

  protected:
    // Calls `action` on each click of `button` until the popup is destroyed; an unset button is
    // skipped.
    void WireButton(platform::UiButton* button, std::function<void()> action);

  private:
    struct Wiring {
        platform::UiButton* button;
        platform::EventToken token;
    };

    platform::Routine OpenRoutine();
    platform::Routine CloseRoutine();
    void SetOpenFlag(bool isOpen);

    platform::GameObject* _body = nullptr;
    float _openDelay = 0.0f;
    float _closeDelay = 0.0f;
    float _closeAnimDuration = 0.0f;
    std::vector<platform::Animator*> _animators;
    platform::UiButton* _closePopupButton = nullptr;

    platform::RoutineHandle _openCloseCoroutine;
    std::vector<Wiring> _wirings;
};

}  // namespace gf
