// Makes the game's sounds in code, once at start-up: short plucks, blips and chimes for the
// effects and a soft four-chord loop for the music, as 16-bit stereo samples at kRate. The mixer
// (MixerAudioOutput) plays these buffers; nothing is read from disk.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"

namespace platform {

class SoundSynth {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // Seconds of the music loop; its end runs on into its start without a seam.
    static constexpr float kMusicSeconds = 8.0f;

    // Interleaved left/right samples of one effect.
    static std::vector<std::int16_t> Effect(Sound sound);
    // Interleaved left/right samples of the whole music loop.
    static std::vector<std::int16_t> MusicLoop();
};

}  // namespace platform
