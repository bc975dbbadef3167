/*
 * Appends each call with its unscaled time to one of two lists, which Count and musicPlaying read
 * back.
 */
#include "platform/audio/RecordingAudioOutput.h"

#include <algorithm>

#include "platform/base/Time.h"

namespace platform {

void RecordingAudioOutput::Play(Sound sound) {
    played_.push_back({sound, time_.unscaledTime()});
}

void RecordingAudioOutput::SetMusicPlaying(bool playing) {
    musicChanges_.push_back({playing, time_.unscaledTime()});
}

std::size_t RecordingAudioOutput::Count(Sound sound) const {
    return static_cast<std::size_t>(std::count_if(
        played_.begin(), played_.end(), [sound](const Played& p) { return p.sound == sound; }));
}

// Also forgets the music state: musicPlaying() is false afterwards until another start is
// recorded.
void RecordingAudioOutput::Clear() {
    played_.clear();
    musicChanges_.clear();
}

}  // namespace platform
