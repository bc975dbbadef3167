#include "ui/LosePopup.h"

#include <cassert>

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void LosePopup::Awake() {
    Popup::Awake();
    WireButton(_restartGameButton, [this] { OnRestartGameButton(); });
}

void LosePopup::OnRestartGameButton() {
    GameController* controller = GameController::Instance();
    assert(controller != nullptr && "the lose popup needs the GameController");
    controller->RestartLevel();
    ClosePopup();
}

GF_REGISTER_COMPONENT(LosePopup);

}  // namespace gf
