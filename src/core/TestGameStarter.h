// A test switch: activates a scene object when a level run starts (GameStartEvent).
#pragma once

#include "core/GameEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

class TestGameStarter : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_enablingObject", &TestGameStarter::_enablingObject);
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnGameStart(GameStartEvent& evt);

    platform::GameObject* _enablingObject = nullptr;
};

}  // namespace gf
