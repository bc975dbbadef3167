/*
 * Wires two extra buttons, one to restart the level and one to go on to the next; each then starts
 * the close.
 */
#include "ui/WinPopup.h"

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {
void WinPopup::Awake() {
    Popup::Awake();
    WireButton(_restartGameButton, [this] { OnRestartGameButton(); });
    // WireButton records both subscriptions, so Popup::OnDestroy undoes them without an override
    // here.
    WireButton(_nextGameButton, [this] { OnNextGameButton(); });
}

void WinPopup::OnRestartGameButton() {
    GameController::RequireInstance().RestartLevel();
    ClosePopup();
}

void WinPopup::OnNextGameButton() {
    GameController::RequireInstance().NextLevel();
    ClosePopup();
}

GF_REGISTER_COMPONENT(WinPopup);

}  // namespace gf
