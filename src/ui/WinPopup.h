// The popup shown after a won level: restart the level or go on to the next one through
// GameController, closing the popup either way. The two coin-bonus buttons do nothing.
#pragma once

#include "core/GameController.h"
#include "ui/Popup.h"

namespace gf {

class WinPopup : public Popup {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameController>());
        Popup::Fields(f);
        f("_restartGameButton", &WinPopup::_restartGameButton, platform::Required());
        f("_nextGameButton", &WinPopup::_nextGameButton, platform::Required());
        f("_addCoinsButton", &WinPopup::_addCoinsButton);
        f("_addX2CoinsButton", &WinPopup::_addX2CoinsButton);
    }

    void Awake() override;
    // The button that goes on to the next level.
    platform::UiButton* NextButton() const { return _nextGameButton; }

  private:
    void OnRestartGameButton();
    void OnNextGameButton();

    platform::UiButton* _restartGameButton = nullptr;
    platform::UiButton* _nextGameButton = nullptr;
    // Placed in the layout but not wired: the game has no coin bonus.
    platform::UiButton* _addCoinsButton = nullptr;
    platform::UiButton* _addX2CoinsButton = nullptr;
};

}  // namespace gf
