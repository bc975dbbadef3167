// Where the sounds the world's Audio lets through are heard: the window's mixer
// (MixerAudioOutput), a recording in tests (RecordingAudioOutput), nothing in a headless run.
#pragma once

#include "platform/audio/Sound.h"

namespace platform {

class AudioOutput {
  public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    virtual ~AudioOutput() = default;

    // Starts one effect; effects overlap.
    virtual void Play(Sound sound) = 0;
    // Starts or stops the music loop; a repeat of the current state changes nothing.
    virtual void SetMusicPlaying(bool playing) = 0;
};

}  // namespace platform
