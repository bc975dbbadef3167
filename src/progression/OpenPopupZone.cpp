#include "progression/OpenPopupZone.h"

#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/Popup.h"

namespace gf {

void OpenPopupZone::OnTriggerEnter(platform::Collider& other) {
    if (_player)
        return;  // someone is already waiting here
    if (Player* player = other.GetComponentOnBody<Player>()) {
        _player = player;
        SetHighlight(true);
    }
}

void OpenPopupZone::OnTriggerExit(platform::Collider& other) {
    if (!_player)
        return;
    const Player* leaving = other.GetComponentOnBody<Player>();
    if (leaving == nullptr || leaving != world().Resolve(_player))
        return;
    StopTracking();
}

void OpenPopupZone::Update() {
    if (!_player || _isPopupOpen)
        return;
    if (world().Resolve(_player) == nullptr) {
        // The player went without walking out (its room was unloaded).
        StopTracking();
        return;
    }
    _delayTimer += time().deltaTime();
    if (_delayTimer > _openPopupDelay) {
        _popup->OpenPopup();
        _isPopupOpen = true;
        _delayTimer = 0.0f;
    }
}

void OpenPopupZone::StopTracking() {
    _player.Reset();
    SetHighlight(false);
    // Closed even when it had not opened yet: the last request wins over a pending open.
    _popup->ClosePopup();
    _isPopupOpen = false;
    _delayTimer = 0.0f;
}

void OpenPopupZone::SetHighlight(bool isActive) {
    if (_animator != nullptr)
        _animator->SetBool(AnimatorIsActiveKey, isActive);
}

GF_REGISTER_COMPONENT(OpenPopupZone);

}  // namespace gf
