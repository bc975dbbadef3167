// A tutorial that shows a popup, slows the game down and keeps an on-screen marker
// (UiSpaceFollower) over the thing to go to next. CollectComponentTutorTrigget zones start and
// finish it; SetArrowTargetTrigger zones move the marker on as the player walks the way.
#pragma once

#include "tutorials/SlowMotionTutor.h"

namespace platform {
class GameObject;
class UiSpaceFollower;
}  // namespace platform

namespace gf {

class CollectComponentTutor : public SlowMotionTutor {
  public:
    template <class F>
    static void Fields(F& f) {
        SlowMotionTutor::Fields(f);
        f("_arrow", &CollectComponentTutor::_arrow, platform::Required());
    }

    // Ignored while started or once done; otherwise also aims the marker at `target`.
    void StartTutor(platform::GameObject* target);
    // Ignored while not started.
    void FinishTutor() { EndTutor(); }
    // Aims the marker, started or not.
    void SetArrowTarget(platform::GameObject* target);

    platform::UiSpaceFollower* Arrow() const { return _arrow; }

  private:
    platform::UiSpaceFollower* _arrow = nullptr;
};

}  // namespace gf
