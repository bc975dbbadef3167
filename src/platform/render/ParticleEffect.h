// A burst of particles on an object (sparkles, puffs of smoke). Game code plays and stops it; the
// renderer will draw each burst from its start time. With playOnAwake a burst starts whenever the
// effect becomes enabled and active.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class ParticleEffect final : public Component {
  public:
    Vec4 color{1.0f};
    int count = 20;         // particles per burst
    float lifetime = 1.0f;  // seconds a particle lives
    float size = 0.2f;      // metres
    float speed = 2.0f;     // metres per second at emission
    bool playOnAwake = false;

    template <class F>
    static void Fields(F& f) {
        f("color", &ParticleEffect::color);
        f("count", &ParticleEffect::count);
        f("lifetime", &ParticleEffect::lifetime);
        f("size", &ParticleEffect::size);
        f("speed", &ParticleEffect::speed);
        f("playOnAwake", &ParticleEffect::playOnAwake);
    }

    void OnEnable() override;

    // Starts a new burst now (game time).
    void Play();
    // Ends the current burst; its particles vanish.
    void Stop();
    // A burst was started and has neither been stopped nor outlived its particles.
    bool isPlaying() const;
    // Game time of the last burst's start (-1 before the first).
    double lastPlayTime() const { return lastPlayTime_; }
    int playCount() const { return playCount_; }

  private:
    double lastPlayTime_ = -1.0;
    int playCount_ = 0;
    bool playing_ = false;
};

}  // namespace platform
