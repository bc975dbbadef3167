// A floor zone that moves a CollectComponentTutor's marker on to a given object each time the
// player walks in, whether the tutorial is on or not.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace gf {

class CollectComponentTutor;

class SetArrowTargetTrigger : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_tutor", &SetArrowTargetTrigger::_tutor, platform::Required());
        f("_component", &SetArrowTargetTrigger::_component);
    }

    void OnTriggerEnter(platform::Collider& other) override;

  private:
    CollectComponentTutor* _tutor = nullptr;
    platform::GameObject* _component = nullptr;
};

}  // namespace gf
