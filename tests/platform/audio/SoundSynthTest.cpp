// The synthesized sounds: every effect is short, clearly audible, below full scale and starts and
// ends at silence (no click); the music loop is quieter than the effects and its end runs into its
// start without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/SoundSynth.h"

namespace platform {
namespace {

constexpr double kFullScale = 32767.0;

double Seconds(const std::vector<std::int16_t>& samples) {
    return static_cast<double>(samples.size()) / SoundSynth::kChannels / SoundSynth::kRate;
}

double Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / kFullScale;
}

TEST(SoundSynthTest, EveryEffectIsShortAudibleUnclippedAndStartsAndEndsInSilence) {
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        const Sound sound = static_cast<Sound>(i);
        SCOPED_TRACE(EnumNames<Sound>::names[i]);
        const std::vector<std::int16_t> samples = SoundSynth::Effect(sound);
        ASSERT_EQ(samples.size() % SoundSynth::kChannels, 0u);
        EXPECT_GE(Seconds(samples), 0.02);
        EXPECT_LE(Seconds(samples), 1.6);
        EXPECT_GE(Peak(samples), 0.2);
        EXPECT_LE(Peak(samples), 0.7);
        // The first and last frames of both ears are all but silent.
        for (std::size_t at :
             {std::size_t{0}, std::size_t{1}, samples.size() - 2, samples.size() - 1})
            EXPECT_LT(std::abs(samples[at]) / kFullScale, 0.05) << "sample " << at;
    }
    // The ticks of a payment are the shortest and softest of all.
    const std::vector<std::int16_t> tick = SoundSynth::Effect(Sound::PayTick);
    EXPECT_LE(Seconds(tick), 0.06);
    EXPECT_LT(Peak(tick), Peak(SoundSynth::Effect(Sound::Buy)));
}

TEST(SoundSynthTest, TheMusicLoopIsQuietAndItsEndRunsIntoItsStart) {
    const std::vector<std::int16_t> music = SoundSynth::MusicLoop();
    EXPECT_NEAR(Seconds(music), SoundSynth::kMusicSeconds, 1e-3);
    EXPECT_GE(Peak(music), 0.1);
    EXPECT_LE(Peak(music), 0.35);
    // The step from the last frame to the first is no bigger than steps inside the loop are.
    int largestStep = 0;
    for (std::size_t i = SoundSynth::kChannels; i < music.size(); ++i)
        largestStep = std::max(largestStep, std::abs(music[i] - music[i - SoundSynth::kChannels]));
    for (std::size_t ear = 0; ear < SoundSynth::kChannels; ++ear) {
        const int seam = std::abs(music[ear] - music[music.size() - SoundSynth::kChannels + ear]);
        EXPECT_LE(seam, largestStep) << "ear " << ear;
    }
}

}  // namespace
}  // namespace platform
