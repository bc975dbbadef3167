// A floor zone that opens its popup (an upgrade popup of Popup panels) once the player has stood in
// it for a moment, and closes it as soon as the player walks out. Only the first player to walk in
// counts; a highlight animator's "IsActive" is on while that player stands in the zone. A popup
// closed by its own button stays closed until the player walks out and in again.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
}  // namespace platform

namespace gf {

class Player;
class Popup;

class OpenPopupZone : public platform::Component {
  public:
    static constexpr const char* AnimatorIsActiveKey = "IsActive";

    template <class F>
    static void Fields(F& f) {
        f("_popup", &OpenPopupZone::_popup);
        f("_openPopupDelay", &OpenPopupZone::_openPopupDelay);
        f("_animator", &OpenPopupZone::_animator);
    }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    // Counts the tracked player's wait on game time.
    void Update() override;

    bool IsPopupOpen() const { return _isPopupOpen; }
    bool IsTracking() const { return static_cast<bool>(_player); }
    const Popup* TargetPopup() const { return _popup; }

  private:
    void SetHighlight(bool isActive);
    void StopTracking();

    // Scene configuration.
    Popup* _popup = nullptr;
    float _openPopupDelay = 1.0f;
    platform::Animator* _animator = nullptr;

    // State.
    platform::Ref<Player> _player;
    bool _isPopupOpen = false;
    float _delayTimer = 0.0f;
};

}  // namespace gf
