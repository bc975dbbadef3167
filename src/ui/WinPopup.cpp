#include "ui/WinPopup.h"

#include <cassert>

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {
namespace {

GameController& Controller() {
    GameController* controller = GameController::Instance();
    assert(controller != nullptr && "the win popup needs the GameController");
    return *controller;
}

}  // namespace

void WinPopup::Awake() {
    Popup::Awake();
    WireButton(_restartGameButton, [this] { OnRestartGameButton(); });
    WireButton(_nextGameButton, [this] { OnNextGameButton(); });
}

void WinPopup::OnRestartGameButton() {
    Controller().RestartLevel();
    ClosePopup();
}

void WinPopup::OnNextGameButton() {
    Controller().NextLevel();
    ClosePopup();
}

GF_REGISTER_COMPONENT(WinPopup);

}  // namespace gf
