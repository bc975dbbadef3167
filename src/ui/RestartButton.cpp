/*
 * Subscribes to a button's click in Awake and passes each click on to GameController::RestartLevel
 * until OnDestroy.
 */
#include "ui/RestartButton.h"

#include "core/GameController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiButton.h"

namespace gf {

void RestartButton::Awake() {
    // With no button set there is no subscription, so OnDestroy repeats this check before it uses
    // the token.
    if (_restartGameButton != nullptr)
        _clickToken =
            _restartGameButton->onClick.Subscribe(this, &RestartButton::OnRestartGameButton);
}

void RestartButton::OnDestroy() {
    if (_restartGameButton != nullptr)
        _restartGameButton->onClick.Unsubscribe(_clickToken);
}

void RestartButton::OnRestartGameButton() {
    GameController::RequireInstance().RestartLevel();
}

GF_REGISTER_COMPONENT(RestartButton);

}  // namespace gf
