// An audio output that only writes down what it was asked to play, with the world's unscaled time
// of each call: what tests check the game's sounds against.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace platform {

class Time;

class RecordingAudioOutput final : public AudioOutput {
  public:
    struct Played {
        Sound sound;
        double at;
    };
    struct MusicChange {
        bool playing;
        double at;
    };

    explicit RecordingAudioOutput(const Time& time) : time_(time) {}

    void Play(Sound sound) override;
    void SetMusicPlaying(bool playing) override;

    const std::vector<Played>& played() const { return played_; }
    const std::vector<MusicChange>& musicChanges() const { return musicChanges_; }
    std::size_t Count(Sound sound) const;
    bool musicPlaying() const { return !musicChanges_.empty() && musicChanges_.back().playing; }
    void Clear();

  private:
    const Time& time_;
    std::vector<Played> played_;
    std::vector<MusicChange> musicChanges_;
};

}  // namespace platform
