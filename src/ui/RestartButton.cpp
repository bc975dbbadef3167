#include "ui/RestartButton.h"

#include <cassert>

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiButton.h"

namespace gf {

void RestartButton::Awake() {
    if (_restartGameButton != nullptr)
        _clickToken =
            _restartGameButton->onClick.Subscribe(this, &RestartButton::OnRestartGameButton);
}

void RestartButton::OnDestroy() {
    if (_restartGameButton != nullptr)
        _restartGameButton->onClick.Unsubscribe(_clickToken);
}

void RestartButton::OnRestartGameButton() {
    GameController* controller = GameController::Instance();
    assert(controller != nullptr && "the restart button needs the GameController");
    controller->RestartLevel();
}

GF_REGISTER_COMPONENT(RestartButton);

}  // namespace gf
