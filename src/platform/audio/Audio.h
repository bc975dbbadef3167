// The world's sound service: game code says what happened (Play) and whether the music loop is
// wanted; the player's settings switch effects and music on or off. Repeats of one effect closer
// together than its minimum gap are dropped, so that a fast payment ticks instead of buzzing. What
// passes goes to the output the window sets (its mixer); without one (headless, most tests)
// nothing is heard. Gaps are measured on the world's unscaled clock.
#pragma once

#include <array>
#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Sound.h"

namespace platform {

class Time;

class Audio {
  public:
    explicit Audio(const Time& time);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    // Seconds of unscaled time a repeat of `sound` must wait to be heard.
    static float MinimumGap(Sound sound);

    // Plays `sound` unless effects are off or it played less than its gap ago.
    void Play(Sound sound);

    // Whether the game wants its music loop now; it plays while this and music are on.
    void SetMusicWanted(bool wanted);
    bool musicWanted() const { return musicWanted_; }

    // The player's switches.
    void SetSoundOn(bool on) { soundOn_ = on; }
    bool soundOn() const { return soundOn_; }
    void SetMusicOn(bool on);
    bool musicOn() const { return musicOn_; }
    // True while the music loop is playing on the output.
    bool musicPlaying() const { return musicPlaying_; }

    // Where sounds are heard; null for nowhere. The current music state is handed over at once.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* output() const { return output_.get(); }

  private:
    void UpdateMusic();

    const Time& time_;
    std::unique_ptr<AudioOutput> output_;
    // When each effect was last heard; far in the past until then.
    std::array<double, kSoundCount> lastPlayed_;
    bool soundOn_ = true;
    bool musicOn_ = true;
    bool musicWanted_ = false;
    bool musicPlaying_ = false;
};

}  // namespace platform
