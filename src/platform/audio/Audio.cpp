/*
 * Filters the game's sound requests before they reach the output. An effect must pass the player's
 * switch and its own gap, while the music state is worked out afresh from the switch, the game's
 * wish and the output.
 */
#include "platform/audio/Audio.h"

#include <cstddef>
#include <limits>

#include "platform/base/Time.h"

namespace platform {

Audio::Audio(const Time& time) : time_(time) {
    lastPlayed_.fill(-std::numeric_limits<double>::infinity());
}

Audio::~Audio() = default;

float Audio::MinimumGap(Sound sound) {
    switch (sound) {
        case Sound::PayTick:
            return 0.07f;  // about 14 ticks a second at most
        case Sound::PickUp:
        case Sound::Drop:
            return 0.09f;
        case Sound::Sale:
            return 0.15f;
        case Sound::Buy:
        case Sound::BankFull:
        case Sound::LevelWon:
            return 0.5f;
        case Sound::Button:
            return 0.05f;
    }
    return 0.0f;
}

void Audio::Play(Sound sound) {
    if (!soundOn_)
        return;
    double& last = lastPlayed_[static_cast<std::size_t>(sound)];
    const double now = time_.unscaledTime();
    // The tolerance absorbs rounding: a PayTick 0.0699995 s after the last still passes.
    if (now - last < MinimumGap(sound) - 1e-6)
        return;
    last = now;
    if (output_)
        output_->Play(sound);
}

void Audio::SetMusicWanted(bool wanted) {
    musicWanted_ = wanted;
    UpdateMusic();
}

void Audio::SetMusicOn(bool on) {
    musicOn_ = on;
    UpdateMusic();
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (output_ && musicPlaying_)
        output_->SetMusicPlaying(false);
    output_ = std::move(output);
    // Cleared so that UpdateMusic sees a change and starts wanted music on the new output.
    musicPlaying_ = false;
    UpdateMusic();
}

void Audio::UpdateMusic() {
    const bool playing = musicOn_ && musicWanted_ && output_ != nullptr;
    // musicPlaying_ is true only while an output is set, so past this check output_ is never null.
    if (playing == musicPlaying_)
        return;
    musicPlaying_ = playing;
    output_->SetMusicPlaying(playing);
}

}  // namespace platform
