// The sounds heard through SDL2_mixer: opens the audio device as 16-bit stereo at SoundSynth's
// rate, turns SoundSynth's buffers into mixer chunks once, plays effects on free channels and the
// music loop on a channel of its own. Built into the window module with the window (a headless run
// never opens audio); GameWindow hands it to the world's Audio.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Sound.h"

struct Mix_Chunk;

namespace platform {

class MixerAudioOutput final : public AudioOutput {
  public:
    // Null with the reason when there is no audio device to be had.
    static std::unique_ptr<MixerAudioOutput> Open(std::string& error);
    ~MixerAudioOutput() override;

    void Play(Sound sound) override;
    void SetMusicPlaying(bool playing) override;

  private:
    struct Buffer {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };

    MixerAudioOutput() = default;
    static bool Load(Buffer& buffer, std::vector<std::int16_t> samples);

    std::array<Buffer, kSoundCount> effects_;
    Buffer music_;
    bool musicPlaying_ = false;
};

}  // namespace platform
