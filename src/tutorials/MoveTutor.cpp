#include "tutorials/MoveTutor.h"

#include "core/GameController.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Joystick.h"
#include "ui/Popup.h"

namespace gf {

void MoveTutor::Update() {
    // Steering is whatever moves the player: a touch on the joystick, the keys or a gamepad.
    if (!IsStarted() || !world().joystick().IsHeld())
        return;
    if (_timer < _minMovingTime)
        _timer += time().unscaledDeltaTime();
    if (_timer >= _minMovingTime)
        FinishTutor();
}

bool MoveTutor::IsDoneByProgress() const {
    return world().prefs().HasKey(GameController::IsNoFirstGameSaveKey);
}

GF_REGISTER_COMPONENT(MoveTutor);

}  // namespace gf
