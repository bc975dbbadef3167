// A floor zone that starts a CollectComponentTutor with its marker on a given object (or, set so,
// finishes it) each time the player walks in.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace gf {

class CollectComponentTutor;

class CollectComponentTutorTrigget : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_tutor", &CollectComponentTutorTrigget::_tutor, platform::Required());
        f("_component", &CollectComponentTutorTrigget::_component);
        f("_targetState", &CollectComponentTutorTrigget::_targetState);
    }

    void OnTriggerEnter(platform::Collider& other) override;

  private:
    CollectComponentTutor* _tutor = nullptr;
    platform::GameObject* _component = nullptr;  // where the marker points on start
    bool _targetState = true;                    // true starts the tutorial, false finishes it
};

}  // namespace gf
