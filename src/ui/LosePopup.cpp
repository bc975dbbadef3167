/*
 * Wires one extra button through Popup::WireButton, so the base class's OnDestroy also
 * unsubscribes it; a click restarts the level before it starts the close.
 */
#include "ui/LosePopup.h"

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void LosePopup::Awake() {
    Popup::Awake();
    WireButton(_restartGameButton, [this] { OnRestartGameButton(); });
}

void LosePopup::OnRestartGameButton() {
    GameController::RequireInstance().RestartLevel();
    ClosePopup();
}

GF_REGISTER_COMPONENT(LosePopup);

}  // namespace gf
