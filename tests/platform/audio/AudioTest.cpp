// The world's Audio, seen through a recording output on a world stepped by hand: repeats closer
// than an effect's gap are dropped without holding other effects back, the sound switch silences
// every effect, and the music plays exactly while the game wants it and the music switch is on,
// also on an output that arrives late.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "support/Frame.h"

namespace platform {
namespace {

using gf::test::kFrame;

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        auto recording = std::make_unique<RecordingAudioOutput>(world.time());
        output = recording.get();
        world.audio().SetOutput(std::move(recording));
    }

    std::vector<double> TimesOf(Sound sound) const {
        std::vector<double> times;
        for (const RecordingAudioOutput::Played& p : output->played()) {
            if (p.sound == sound)
                times.push_back(p.at);
        }
        return times;
    }

    World world;
    RecordingAudioOutput* output = nullptr;
};

TEST_F(AudioTest, AnEffectAskedForEveryFrameIsHeardOncePerGapWithoutHoldingOthersBack) {
    // Two seconds of a payment that would tick every frame, while the player picks up every frame.
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(kFrame);
        world.audio().Play(Sound::PayTick);
        world.audio().Play(Sound::PickUp);
    }
    for (Sound sound : {Sound::PayTick, Sound::PickUp}) {
        const std::vector<double> times = TimesOf(sound);
        const double gap = Audio::MinimumGap(sound);
        // Never closer than the gap, and never much further apart: the ticks keep coming.
        ASSERT_GE(times.size(), static_cast<std::size_t>(2.0 / (gap + kFrame)));
        EXPECT_LT(times.size(), 120u / 2);
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], gap - 1e-6);
            EXPECT_LE(times[i] - times[i - 1], gap + kFrame + 1e-6);
        }
    }
    // A second request within the same frame is a repeat too.
    output->Clear();
    world.Step(1.0f / 3.0f);
    world.audio().Play(Sound::Sale);
    world.audio().Play(Sound::Sale);
    EXPECT_EQ(output->Count(Sound::Sale), 1u);
}

TEST_F(AudioTest, WithSoundOffNoEffectIsHeardAndWithItBackTheNextOneIs) {
    world.audio().SetSoundOn(false);
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        world.Step(1.0f / 3.0f);
        world.audio().Play(static_cast<Sound>(i));
    }
    EXPECT_TRUE(output->played().empty());

    world.audio().SetSoundOn(true);
    world.Step(kFrame);
    world.audio().Play(Sound::Buy);
    ASSERT_EQ(output->played().size(), 1u);
    EXPECT_EQ(output->played()[0].sound, Sound::Buy);
}

TEST_F(AudioTest, TheMusicPlaysExactlyWhileTheGameWantsItAndMusicIsOn) {
    struct Step {
        bool wanted;
        bool musicOn;
        bool playing;
    };
    // Each line sets both and says what must be heard after it.
    const Step steps[] = {
        {false, true, false}, {true, true, true}, {true, false, false}, {true, false, false},
        {true, true, true},   {true, true, true}, {false, true, false}, {false, false, false},
        {true, false, false}, {true, true, true},
    };
    std::vector<bool> expectedChanges;
    bool playing = false;
    for (const Step& s : steps) {
        world.audio().SetMusicWanted(s.wanted);
        world.audio().SetMusicOn(s.musicOn);
        EXPECT_EQ(world.audio().musicPlaying(), s.playing);
        EXPECT_EQ(output->musicPlaying(), s.playing);
        if (s.playing != playing)
            expectedChanges.push_back(s.playing);
        playing = s.playing;
    }
    // Nothing told the output twice: one start or stop per change.
    std::vector<bool> changes;
    for (const RecordingAudioOutput::MusicChange& c : output->musicChanges())
        changes.push_back(c.playing);
    EXPECT_EQ(changes, expectedChanges);
}

TEST_F(AudioTest, AnOutputArrivingWhileTheMusicIsWantedStartsItAndTheOldOneStops) {
    world.audio().SetMusicWanted(true);
    ASSERT_TRUE(output->musicPlaying());
    RecordingAudioOutput* first = output;
    auto next = std::make_unique<RecordingAudioOutput>(world.time());
    RecordingAudioOutput* second = next.get();

    // The first output goes with the swap; what it heard last is read before.
    world.audio().SetMusicOn(false);
    world.audio().SetMusicOn(true);
    ASSERT_EQ(first->musicChanges().size(), 3u);
    world.audio().SetOutput(std::move(next));
    ASSERT_EQ(second->musicChanges().size(), 1u);
    EXPECT_TRUE(second->musicChanges()[0].playing);

    // Without an output nothing plays, and the state is kept for the next one.
    world.audio().SetOutput(nullptr);
    EXPECT_FALSE(world.audio().musicPlaying());
    world.audio().Play(Sound::Drop);  // heard nowhere, and no crash
    auto third = std::make_unique<RecordingAudioOutput>(world.time());
    RecordingAudioOutput* last = third.get();
    world.audio().SetOutput(std::move(third));
    EXPECT_TRUE(last->musicPlaying());
    output = last;
}

}  // namespace
}  // namespace platform
