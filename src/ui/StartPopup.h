// The popup of the very first launch: its start button begins the first level run through
// GameController and closes the popup.
#pragma once

#include "core/GameController.h"
#include "ui/Popup.h"

namespace gf {

class StartPopup : public Popup {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameController>());
        Popup::Fields(f);
        f("_startGameButton", &StartPopup::_startGameButton, platform::Required());
    }

    void Awake() override;
    // The button that starts the game.
    platform::UiButton* StartButton() const { return _startGameButton; }

  private:
    void OnStartGameButton();

    platform::UiButton* _startGameButton = nullptr;
};

}  // namespace gf
