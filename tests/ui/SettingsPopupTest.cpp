// The settings popup of the shipped game, opened from the HUD's settings button: each switch turns
// its part off (music, sound effects, vibration), shows it, keeps it in the store under its own key
// and across a relaunch; the restart button restarts the level in whatever room it is played,
// putting the player back at the room's start and keeping every coin and everything bought.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameVariables.h"
#include "items/AgentMover.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/input/Haptics.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/SettingsPopup.h"
#include "ui/UiFixture.h"

namespace gf::test {
namespace {

const std::string kSettingsButton = "UI/GameOverlay/GameOverlayBody/SettingsButton";
const std::string kPanel = "UI/SettingsPopup/SettingsPopupBody/SettingsPopupPanel/";
const std::string kClose = kPanel + "SettingsPopupClose";

struct Switch {
    const char* name;  // SettingsMusicToggle, ...
    const char* key;
    std::function<bool(platform::World&)> applied;
};

const Switch kSwitches[] = {
    {"Music", GameSettings::MusicSaveKey,
     [](platform::World& w) { return w.audio().musicOn() && w.audio().musicPlaying(); }},
    {"Sound", GameSettings::SoundSaveKey, [](platform::World& w) { return w.audio().soundOn(); }},
    {"Vibration", GameSettings::VibrationSaveKey,
     [](platform::World& w) { return w.haptics().enabled(); }},
};

// Every key of `store` with its value, a line each.
std::string Dump(const platform::PrefsStore& store) {
    std::string text;
    for (const platform::PrefEntry& e : store.Entries()) {
        text += e.key + "=";
        if (const int* i = std::get_if<int>(&e.value))
            text += std::to_string(*i);
        else if (const float* f = std::get_if<float>(&e.value))
            text += std::to_string(*f);
        else
            text += std::get<std::string>(e.value);
        text += "\n";
    }
    return text;
}

class SettingsPopupTest : public ShellTest {
  protected:
    // A later launch of the shipped game, heard through a recording output, its HUD up.
    void Launch() {
        MarkFirstGamePlayed();
        auto recording = std::make_unique<platform::RecordingAudioOutput>(world.time());
        output = recording.get();
        world.audio().SetOutput(std::move(recording));
        LoadGame();
        Seconds(1.5f);
    }

    void OpenSettings() {
        Click(kSettingsButton);
        Seconds(0.5f);
        ASSERT_TRUE(Shown(kPanel + "SettingsMusicToggle")) << "the settings popup did not open";
    }

    std::string Toggle(const Switch& s) const { return kPanel + "Settings" + s.name + "Toggle"; }
    std::string State(const Switch& s) const { return Toggle(s) + "/Settings" + s.name + "State"; }
    // What the switch shows: its text, and whether its colour is the "on" one.
    std::string Shows(const Switch& s) const {
        const std::string& text = Get<platform::UiText>(State(s)).text();
        const bool green = Get<platform::UiImage>(Toggle(s)).color() == SettingsPopup::OnColor();
        return text + (green ? " green" : " grey");
    }

    platform::RecordingAudioOutput* output = nullptr;
};

TEST_F(SettingsPopupTest, EachSwitchTurnsItsPartOffAndOnShowsItAndSavesItUnderItsOwnKey) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(saved.HasKey(s.key));  // nothing saved until the player changes it
        EXPECT_TRUE(s.applied(world));
        EXPECT_EQ(Shows(s), "ON green");

        Click(Toggle(s));
        EXPECT_EQ(saved.GetInt(s.key, -1), 0);
        EXPECT_FALSE(s.applied(world));
        EXPECT_EQ(Shows(s), "OFF grey");

        Click(Toggle(s));
        EXPECT_EQ(saved.GetInt(s.key, -1), 1);
        EXPECT_TRUE(s.applied(world));
        EXPECT_EQ(Shows(s), "ON green");
    }

    // Switched off, each part is what the player stops hearing or feeling.
    for (const Switch& s : kSwitches)
        Click(Toggle(s));
    output->Clear();
    world.haptics().Clear();
    Seconds(0.5f);
    Click(kClose);  // a button: no click sound with sound off
    world.haptics().Pulse(platform::HapticPulse::Success);
    EXPECT_TRUE(output->played().empty());
    EXPECT_TRUE(output->musicChanges().empty());  // the music stopped earlier and stays stopped
    EXPECT_FALSE(output->musicPlaying());
    EXPECT_TRUE(world.haptics().pulses().empty());
}

TEST_F(SettingsPopupTest, SwitchesTurnedOffStayOffAfterARelaunch) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    for (const Switch& s : kSwitches)
        Click(Toggle(s));

    RestartWorld();
    Launch();
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(s.applied(world));
    }
    EXPECT_FALSE(output->musicPlaying());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    for (const Switch& s : kSwitches)
        EXPECT_EQ(Shows(s), "OFF grey") << s.name;
    EXPECT_TRUE(output->played().empty()) << "the settings button was heard with sound off";
}

TEST_F(SettingsPopupTest, TheRestartButtonPutsThePlayerBackInItsRoomAndKeepsEveryCoinAndPurchase) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        if (level > 1)
            RestartWorld();
        saved.DeleteAll();
        saved.SetInt(GameVariables::LevelNumberSaveKey, level);
        saved.SetInt(GameVariables::CoinsCountSaveKey, 777);
        Launch();
        const std::string room = "Level/Rooms/Room" + std::to_string(level);
        ASSERT_TRUE(Shown(room));
        platform::Transform& player = Obj(room + "/Player").transform();
        const platform::Vec3 start = player.position();
        Get<AgentMover>(room + "/Player").Warp(start + platform::Vec3(2.5f, 0.0f, 2.5f));
        Frames(2);
        ASSERT_GT(glm::distance(player.position(), start), 1.0f);
        const std::string before = Dump(saved);

        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        Click(kPanel + "SettingsRestartButton");
        Seconds(GameController::RestartDuration + 1.0f);

        EXPECT_LT(glm::distance(player.position(), start), 0.3f);
        EXPECT_TRUE(Shown(room));
        EXPECT_TRUE(GameController::Instance()->IsGameStart());
        EXPECT_EQ(GameVariables::Instance()->CoinsCount(), 777);
        EXPECT_EQ(GameVariables::Instance()->LevelNumber(), level);
        // Nothing saved changed: every machine bought, every sum paid, every level.
        EXPECT_EQ(Dump(saved), before);
        EXPECT_FALSE(Shown(kPanel + "SettingsMusicToggle"));
    }
}

}  // namespace
}  // namespace gf::test
