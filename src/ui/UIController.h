// Holds the main popups (start, win, lose) and the in-game overlay, opens the overlay whenever a
// level run starts (GameStartEvent) and offers open / close actions for buttons and for
// GameController, which asks for the start popup on the very first launch (StartPromptEvent).
#pragma once

#include "core/GameEvents.h"
#include "platform/scene/FirstWinsSingleton.h"

namespace gf {

class Popup;

class UIController : public platform::FirstWinsSingleton<UIController> {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_startPopup", &UIController::_startPopup, platform::Required());
        f("_winPopup", &UIController::_winPopup, platform::Required());
        f("_losePopup", &UIController::_losePopup, platform::Required());
        f("_overlay", &UIController::_overlay, platform::Required());
    }

    void Awake() override;
    void OnDestroy() override;

    void OpenStartPopup();
    void CloseStartPopup();
    void OpenWinPopup();
    void CloseWinPopup();
    void OpenLosePopup();
    void CloseLosePopup();
    void ViewGameOverlay();
    void HideGameOverlay();
    // Closes the start, win and lose popups and the overlay, in that order.
    void CloseAll();

  private:
    void OnGameStart(GameStartEvent& evt);
    void OnStartPrompt(StartPromptEvent& evt);

    Popup* _startPopup = nullptr;
    Popup* _winPopup = nullptr;
    Popup* _losePopup = nullptr;
    Popup* _overlay = nullptr;
};

}  // namespace gf
