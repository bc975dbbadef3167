// Removes its object once it has lived longer than lifeTime seconds of game time: for effects
// (bursts, flashes) that are made and forgotten. Talks to nobody.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class DestroyInTime : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("lifeTime", &DestroyInTime::lifeTime, platform::Range(0.0, 3600.0));
    }

    float lifeTime = 2.0f;

    // Destroys the object in the first frame that starts with more than lifeTime accumulated.
    void Update() override;

  private:
    float _lifeTimer = 0.0f;
};

}  // namespace gf
