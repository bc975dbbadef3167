// Switches a level's look by the level number: shows the active state and hides the inactive one
// from the level number `_activateLevelNumber` on, and the other way round before it. Reads the
// GameVariables at start and listens to ChangeLevelNumberEvent on the bus; it never switches back.
#pragma once

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class ByLevelNumberActivator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_activateLevelNumber", &ByLevelNumberActivator::_activateLevelNumber);
        f("_activeState", &ByLevelNumberActivator::_activeState);
        f("_deactiveState", &ByLevelNumberActivator::_deactiveState);
    }

    void Start() override;
    void OnDestroy() override;

    bool IsActive() const { return _isActive; }

  private:
    void OnChangeLevelNumber(ChangeLevelNumberEvent& evt);
    void Show();

    // Scene configuration.
    int _activateLevelNumber = 1;
    platform::GameObject* _activeState = nullptr;
    platform::GameObject* _deactiveState = nullptr;

    // State.
    bool _isActive = false;
    bool _isListening = false;
};

}  // namespace gf
