// A standalone button that restarts the level run through GameController.
#pragma once

#include "core/GameController.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiButton.h"

namespace gf {

class RestartButton : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        // Declares the dependency on GameController, which the click handler fetches with
        // RequireInstance.
        f(platform::Needs<GameController>());
        // Not marked Required, unlike the buttons of the popups that restart a level, so it may
        // stay unset.
        f("_restartGameButton", &RestartButton::_restartGameButton);
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnRestartGameButton();

    platform::UiButton* _restartGameButton = nullptr;
    // Kept from Subscribe so that OnDestroy can cancel this very subscription; stays 0 when there
    // is no button.
    platform::EventToken _clickToken = 0;
};

}  // namespace gf
