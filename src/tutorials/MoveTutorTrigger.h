// A floor zone that starts (or, set so, finishes) a MoveTutor each time the player walks in.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class MoveTutor;

class MoveTutorTrigger : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_tutor", &MoveTutorTrigger::_tutor, platform::Required());
        f("_targetState", &MoveTutorTrigger::_targetState);
    }

    void OnTriggerEnter(platform::Collider& other) override;

  private:
    MoveTutor* _tutor = nullptr;
    bool _targetState = true;  // true starts the tutorial, false finishes it
};

}  // namespace gf
