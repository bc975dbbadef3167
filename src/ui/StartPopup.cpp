#include "ui/StartPopup.h"

#include <cassert>

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void StartPopup::Awake() {
    Popup::Awake();
    WireButton(_startGameButton, [this] { OnStartGameButton(); });
}

void StartPopup::OnStartGameButton() {
    GameController* controller = GameController::Instance();
    assert(controller != nullptr && "the start button needs the GameController");
    controller->GameStart();
    ClosePopup();
}

GF_REGISTER_COMPONENT(StartPopup);

}  // namespace gf
