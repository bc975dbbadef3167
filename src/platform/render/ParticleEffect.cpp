/*
 * Tracks the latest burst by start time, play count and a playing flag. Running out of lifetime
 * does not clear the flag, so isPlaying also compares the clock.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void ParticleEffect::OnEnable() {
    if (playOnAwake)
        Play();
}

void ParticleEffect::Play() {
    lastPlayTime_ = time().time();
    ++playCount_;
    playing_ = true;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

bool ParticleEffect::isPlaying() const {
    return playing_ && time().time() - lastPlayTime_ < static_cast<double>(lifetime);
}

GF_REGISTER_COMPONENT(ParticleEffect);

}  // namespace platform
