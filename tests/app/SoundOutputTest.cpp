// The game's sound as the audio device gets it: the executable drawing offscreen with SDL's disk
// audio driver, which writes what would be heard into a file, read back here. With music off, a
// run that taps START and walks to the start money is silent but for the click and, at the moment
// of the pick-up, the pick-up; with sound off too, the file is silence from end to end. A headless
// run never loads the sound library at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ProcessRunner.h"
#include "core/GameSettings.h"
#include "core/GameVariables.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/audio/SoundSynth.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

// The format the game opens the device in: 16-bit stereo at 44.1 kHz.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Slices of 10 ms; one counts as sound when a sample passes 1 % of full scale.
constexpr int kSlice = kRate / 100;
constexpr int kAudible = 328;
constexpr float kSeconds = 5.0f;

const char* kSoundScript = R"([
  {"at": 0.5, "tap": "UI/StartPopup/StartPopupBody/StartButton"},
  {"after": 0.5, "walk_to": "Level/Rooms/Room1/Room1StartMoney"}
])";

// The recorded file's samples, left and right interleaved.
std::vector<std::int16_t> Samples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

// Which 10 ms slices hold sound.
std::vector<bool> AudibleSlices(const std::vector<std::int16_t>& samples) {
    std::vector<bool> slices(samples.size() / (kSlice * kChannels), false);
    for (std::size_t i = 0; i < slices.size() * kSlice * kChannels; ++i) {
        if (std::abs(static_cast<int>(samples[i])) > kAudible)
            slices[i / (kSlice * kChannels)] = true;
    }
    return slices;
}

// How closely the recording, from around the start of slice `onset`, matches `effect`: the best
// normalised correlation over the start positions in that slice and the one before.
double Likeness(const std::vector<std::int16_t>& recorded, int onset,
                const std::vector<std::int16_t>& effect) {
    double best = 0.0;
    const long first = static_cast<long>(onset - 1) * kSlice * kChannels;
    for (long at = std::max(0L, first); at < first + 2L * kSlice * kChannels; at += kChannels) {
        if (at + static_cast<long>(effect.size()) > static_cast<long>(recorded.size()))
            break;
        double both = 0.0, rr = 0.0, ee = 0.0;
        for (std::size_t i = 0; i < effect.size(); ++i) {
            const double r = recorded[at + i], e = effect[i];
            both += r * e;
            rr += r * r;
            ee += e * e;
        }
        if (rr > 0.0 && ee > 0.0)
            best = std::max(best, both / std::sqrt(rr * ee));
    }
    return best;
}

// The slices where a sound begins after at least `quiet` silent slices.
std::vector<int> Onsets(const std::vector<bool>& slices, int quiet = 20) {
    std::vector<int> onsets;
    int silent = quiet;
    for (int i = 0; i < static_cast<int>(slices.size()); ++i) {
        if (slices[i] && silent >= quiet)
            onsets.push_back(i);
        silent = slices[i] ? 0 : silent + 1;
    }
    return onsets;
}

// Game seconds from the START click to the start money's pick-up, played in a world of the
// test's own by the same script.
double ClickToPickUp(const std::string& scriptFile) {
    platform::UiSystem::RegisterScriptActions();
    platform::Joystick::RegisterScriptActions();
    platform::JoystickPathDriver::RegisterScriptActions();
    platform::World world;
    world.SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
    if (!platform::LevelLoader::LoadFile(world, kShippedLevel).ok())
        return -1.0;
    platform::InputScript script;
    if (!platform::InputScript::Load(scriptFile, script).ok())
        return -1.0;
    double clicked = -1.0;
    world.Find("UI/StartPopup/StartPopupBody/StartButton")
        ->GetComponent<platform::UiButton>()
        ->onClick.Subscribe([&] { clicked = world.time().unscaledTime(); });
    for (int frame = 0; frame < 60 * 10; ++frame) {
        script.Update(world);
        world.Step(1.0f / 60.0f);
        if (GameVariables::Instance()->CoinsCount() > 0)
            return world.time().unscaledTime() - clicked;
    }
    return -1.0;
}

class SoundOutputTest : public ::testing::Test {
  protected:
    SoundOutputTest() { std::ofstream(script) << kSoundScript; }

    // An offscreen run on a fresh data folder with music off (and sound too, if asked), its sound
    // written to `audio`. False (the test skipped) where there is no offscreen drawing.
    bool RunRecorded(bool sound) {
        EXPECT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set " +
                          GameSettings::MusicSaveKey + " int 0")
                      .exitCode,
                  0);
        if (!sound) {
            EXPECT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set " +
                              GameSettings::SoundSaveKey + " int 0")
                          .exitCode,
                      0);
        }
        const ProcessResult run =
            RunShell("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quote(audio) + " " +
                     Quote(GF_EXECUTABLE) + " --offscreen --size 540x960 --level " +
                     Quote(kShippedLevel) + " --data-dir " + Quote(data.str()) + " --input " +
                     Quote(script) + " --seconds " + std::to_string(kSeconds));
        if (run.exitCode == 1 && (run.err.find("cannot open the video") != std::string::npos ||
                                  run.err.find("no OpenGL") != std::string::npos)) {
            skipped = "no offscreen OpenGL here: " + run.err;
            return false;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("the game is silent"), std::string::npos) << run.err;
        return true;
    }

    TempDir data;
    const std::string audio = data.str() + "/audio.raw";
    const std::string script = data.str() + "/script.json";
    std::string skipped;
};

TEST_F(SoundOutputTest, WithMusicOffTheRunIsSilentButForTheStartClickAndThePickUpAsItHappens) {
    const double gap = ClickToPickUp(script);
    ASSERT_GT(gap, 0.5) << "the script did not reach the start money";
    if (!RunRecorded(true))
        GTEST_SKIP() << skipped;
    const std::vector<std::int16_t> recorded = Samples(audio);
    const std::vector<bool> slices = AudibleSlices(recorded);
    // The device played the whole run (less a start-up moment before the first frame).
    ASSERT_GE(slices.size(), static_cast<std::size_t>((kSeconds - 0.5f) * 100));
    const std::vector<int> onsets = Onsets(slices);
    ASSERT_EQ(onsets.size(), 2u) << "expected the click and the pick-up only";
    // What is heard is the click, then the pick-up, sample for sample.
    EXPECT_GT(Likeness(recorded, onsets[0], platform::SoundSynth::Effect(platform::Sound::Button)),
              0.95);
    EXPECT_GT(Likeness(recorded, onsets[1], platform::SoundSynth::Effect(platform::Sound::PickUp)),
              0.95);
    // The pick-up is heard about as long after the click as the game took to walk there: game
    // time never runs ahead of the clock, and a slow frame only holds it back a little. The disk
    // driver paces itself by sleeping, and on a busy machine its sleeps overrun, so it writes a
    // few per cent fewer samples than the seconds that pass: the heard gap may come out that much
    // shorter.
    const double heardGap = (onsets[1] - onsets[0]) / 100.0;
    EXPECT_GE(heardGap, gap * 0.9 - 0.05);
    EXPECT_LE(heardGap, gap + 1.0);
    // Each is short: silence again soon after it began.
    for (int onset : onsets) {
        int end = onset;
        while (end < static_cast<int>(slices.size()) && slices[end])
            ++end;
        EXPECT_LE(end - onset, 30) << "the sound from 10 ms slice " << onset << " went on and on";
    }
}

TEST_F(SoundOutputTest, WithSoundOffInTheSettingsTheWholeRunIsSilence) {
    if (!RunRecorded(false))
        GTEST_SKIP() << skipped;
    const std::vector<bool> slices = AudibleSlices(Samples(audio));
    ASSERT_GE(slices.size(), static_cast<std::size_t>((kSeconds - 0.5f) * 100));
    EXPECT_TRUE(Onsets(slices, 0).empty());
}

TEST(SoundLibraryTest, AHeadlessRunNeverLoadsTheSoundLibrary) {
    TempDir data;
    const ProcessResult run = RunShell("LD_DEBUG=libs " + Quote(GF_EXECUTABLE) +
                                       " --headless --seconds 0.5 --data-dir " + Quote(data.str()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The loader names every library it loads; a windowed run would show these.
    ASSERT_NE(run.err.find("calling init"), std::string::npos) << "LD_DEBUG said nothing";
    EXPECT_EQ(run.err.find("libSDL2_mixer"), std::string::npos);
    EXPECT_EQ(run.err.find("libSDL2-2.0"), std::string::npos);
}

}  // namespace
}  // namespace gf::test
