// The popup shown after a lost level: its restart button restarts the level through
// GameController and closes the popup.
#pragma once

#include "core/GameController.h"
#include "ui/Popup.h"

namespace gf {

class LosePopup : public Popup {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameController>());
        Popup::Fields(f);
        f("_restartGameButton", &LosePopup::_restartGameButton, platform::Required());
    }

    void Awake() override;

  private:
    void OnRestartGameButton();

    platform::UiButton* _restartGameButton = nullptr;
};

}  // namespace gf
