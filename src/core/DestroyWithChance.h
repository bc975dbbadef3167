// Keeps its object with the probability chanceOfStaying and removes it otherwise, once, before its
// first frame: for decoration that should differ from one run to the next. Draws from the world's
// seeded random numbers, so a run with the same seed keeps the same objects.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class DestroyWithChance : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("chanceOfStaying", &DestroyWithChance::chanceOfStaying, platform::Range(0.0, 1.0));
    }

    float chanceOfStaying = 0.5f;

    void Start() override;
};

}  // namespace gf
