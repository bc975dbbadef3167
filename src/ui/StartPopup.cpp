/*
 * Adds a start button to the base popup; a click calls GameController::GameStart first, then
 * starts the close.
 */
#include "ui/StartPopup.h"

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void StartPopup::Awake() {
    Popup::Awake();
    WireButton(_startGameButton, [this] { OnStartGameButton(); });
}

void StartPopup::OnStartGameButton() {
    GameController::RequireInstance().GameStart();
    ClosePopup();
}

GF_REGISTER_COMPONENT(StartPopup);

}  // namespace gf
