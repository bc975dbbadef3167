// What the game is heard doing: level 1 played by its input script in a world of the test's own,
// stepped frame by frame with a recording sound output, and every effect set against the moment of
// what it stands for (the start button, the start money, the player's pile growing and shrinking,
// payments, purchases, sales, the bank filling, the level won); then a launch on the saved
// progress, which must stay quiet until something happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "progression/MachineActivator2.h"
#include "shop/CashMachine.h"
#include "shop/NextLevelBank.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

using platform::Sound;

constexpr int kSoundFrameCap = 60 * 900;

// Every component of type T under `object`.
template <class T>
void Collect(platform::GameObject& object, std::vector<T*>& found) {
    if (T* c = object.GetComponent<T>())
        found.push_back(c);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        Collect(object.child(i), found);
}

// The frames (by unscaled time) at which something happened.
using Moments = std::set<double>;

struct Level1Play {
    std::vector<platform::RecordingAudioOutput::Played> played;
    bool musicFromTheStart = false;
    Moments clicks, startMoney, coinsUp, pileUp, pileDown, payments, purchases, sales, bankFull,
        levelWon;
    std::vector<platform::PrefEntry> saved;
};

std::vector<double> TimesOf(const std::vector<platform::RecordingAudioOutput::Played>& played,
                            Sound sound) {
    std::vector<double> times;
    for (const auto& p : played) {
        if (p.sound == sound)
            times.push_back(p.at);
    }
    return times;
}

class GameSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GameVariables::Instance(), nullptr) << "an earlier test left its singletons";
        platform::UiSystem::RegisterScriptActions();
        platform::Joystick::RegisterScriptActions();
        platform::JoystickPathDriver::RegisterScriptActions();
    }

    // A world on `store` with a recording output; the level loaded.
    platform::RecordingAudioOutput& Launch(std::optional<platform::World>& world,
                                           std::unique_ptr<platform::MemoryPrefsStore> store) {
        world.emplace();
        world->SetPrefs(std::move(store));
        auto recording = std::make_unique<platform::RecordingAudioOutput>(world->time());
        platform::RecordingAudioOutput& output = *recording;
        world->audio().SetOutput(std::move(recording));
        const platform::Status loaded = platform::LevelLoader::LoadFile(*world, kShippedLevel);
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        return output;
    }

    // Level 1 from a fresh install, to the level won and a few seconds on.
    void PlayLevel1(Level1Play& play) {
        std::optional<platform::World> world;
        platform::RecordingAudioOutput& output =
            Launch(world, std::make_unique<platform::MemoryPrefsStore>());
        platform::InputScript script;
        const platform::Status parsed =
            platform::InputScript::Load(kSourceDir + "/tests/scripts/level1.json", script);
        ASSERT_TRUE(parsed.ok()) << parsed.message();

        auto now = [&] { return world->time().unscaledTime(); };
        platform::GameObject& root = *world->Find("Level");
        std::vector<MachineActivator2*> activators;
        Collect(root, activators);
        ASSERT_GE(activators.size(), 8u);
        for (MachineActivator2* a : activators)
            a->TargetSumReachedEvent.Subscribe([&] { play.purchases.insert(now()); });
        world->Find(kRoom1 + "Room1Bank")
            ->GetComponent<NextLevelBank>()
            ->TargetSumReachedEvent.Subscribe([&] { play.bankFull.insert(now()); });
        world->Find("UI/StartPopup/StartPopupBody/StartButton")
            ->GetComponent<platform::UiButton>()
            ->onClick.Subscribe([&] { play.clicks.insert(now()); });
        // The script buys the first upgrade (the upgrade tutorial's) with a tap of its row.
        world->Find(kRoom1 + "Room1RedComponentMachine/SpeedLevel")
            ->GetComponent<SaveableVariable>()
            ->ValueChangedEvent.Subscribe([&](int level) {
                // Level 0 is the value loaded at the start, not a purchase.
                if (level > 0)
                    play.purchases.insert(now());
            });
        world
            ->Find(
                "UI/Room1UpgradePopup/Room1UpgradePopupBody/Room1UpgradePopupPanel/"
                "Room1Upgrade0/Buy")
            ->GetComponent<platform::UiButton>()
            ->onClick.Subscribe([&] { play.clicks.insert(now()); });
        const ItemsStack& pile =
            *world->Find(kRoom1 + "Player")->GetComponent<Player>()->itemsStack;
        // A sale puts a note on the desk; the player may take one off in the same frame.
        ItemsStack& desk =
            *world->Find(kRoom1 + "Room1CashDesk")->GetComponent<CashMachine>()->moneyStack;
        int atDesk = desk.Count();
        desk.ChangeItemsCountEvent.Subscribe([&] {
            if (desk.Count() > atDesk)
                play.sales.insert(now());
            atDesk = desk.Count();
        });

        world->Step(kFrame);
        play.musicFromTheStart = output.musicPlaying();
        const GameVariables& variables = *GameVariables::Instance();
        int coins = variables.CoinsCount(), level = variables.LevelNumber();
        int carried = pile.Count();
        double wonAt = -1.0;
        for (int frame = 0; frame < kSoundFrameCap; ++frame) {
            script.Update(*world);
            world->Step(kFrame);
            const double t = now();
            if (variables.CoinsCount() > coins)
                (coins == 0 && play.startMoney.empty() ? play.startMoney : play.coinsUp).insert(t);
            if (variables.CoinsCount() < coins)
                play.payments.insert(t);
            if (pile.Count() > carried)
                play.pileUp.insert(t);
            if (pile.Count() < carried)
                play.pileDown.insert(t);
            if (variables.LevelNumber() > level) {
                play.levelWon.insert(t);
                wonAt = t;
            }
            coins = variables.CoinsCount();
            level = variables.LevelNumber();
            carried = pile.Count();
            if (wonAt > 0.0 && t > wonAt + 3.0)
                break;
        }
        ASSERT_GT(wonAt, 0.0) << "the script did not win level 1";
        play.played = output.played();
        play.saved = world->prefs().Entries();
    }
};

// True when every time in `times` is one of `moments`.
bool AllAt(const std::vector<double>& times, const Moments& moments) {
    return std::all_of(times.begin(), times.end(), [&](double t) { return moments.count(t) > 0; });
}

TEST_F(GameSoundTest, EachMomentOfTheFirstLevelIsHeardAsItHappens) {
    Level1Play play;
    PlayLevel1(play);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(play.musicFromTheStart);

    // The start button and the upgrade's buy button: their clicks, and nothing before them.
    ASSERT_EQ(play.clicks.size(), 2u);
    EXPECT_EQ(TimesOf(play.played, Sound::Button),
              std::vector<double>(play.clicks.begin(), play.clicks.end()));
    ASSERT_FALSE(play.played.empty());
    EXPECT_EQ(play.played.front().sound, Sound::Button);

    // The start money is heard the frame it is picked up: the first pick-up of all.
    ASSERT_EQ(play.startMoney.size(), 1u);
    const std::vector<double> pickUps = TimesOf(play.played, Sound::PickUp);
    ASSERT_FALSE(pickUps.empty());
    EXPECT_EQ(pickUps.front(), *play.startMoney.begin());
    // Every later pick-up is the pile growing or collected money arriving, and the pile is heard.
    Moments gains = play.pileUp;
    gains.insert(play.coinsUp.begin(), play.coinsUp.end());
    gains.insert(*play.startMoney.begin());
    EXPECT_TRUE(AllAt(pickUps, gains));
    EXPECT_GE(pickUps.size(), play.pileUp.size() / 2);

    // Every put-down is the pile shrinking.
    const std::vector<double> drops = TimesOf(play.played, Sound::Drop);
    EXPECT_TRUE(AllAt(drops, play.pileDown));
    EXPECT_GE(drops.size(), 5u);

    // Payments tick, never faster than their gap.
    const std::vector<double> ticks = TimesOf(play.played, Sound::PayTick);
    EXPECT_TRUE(AllAt(ticks, play.payments));
    EXPECT_GE(ticks.size(), 20u);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], platform::Audio::MinimumGap(Sound::PayTick) - 1e-6);

    // Each machine bought, each sale, the bank filling and the level won: as they happen.
    EXPECT_EQ(TimesOf(play.played, Sound::Buy),
              std::vector<double>(play.purchases.begin(), play.purchases.end()));
    EXPECT_GE(play.purchases.size(), 8u);
    const std::vector<double> sales = TimesOf(play.played, Sound::Sale);
    EXPECT_TRUE(AllAt(sales, play.sales));
    EXPECT_GE(sales.size(), 5u);
    EXPECT_EQ(TimesOf(play.played, Sound::BankFull),
              std::vector<double>(play.bankFull.begin(), play.bankFull.end()));
    EXPECT_EQ(TimesOf(play.played, Sound::LevelWon),
              std::vector<double>(play.levelWon.begin(), play.levelWon.end()));
    ASSERT_EQ(play.bankFull.size(), 1u);
    ASSERT_EQ(play.levelWon.size(), 1u);
    EXPECT_LT(*play.bankFull.begin(), *play.levelWon.begin());
}

TEST_F(GameSoundTest, ALaunchOnTheSavedProgressPlaysItsMusicButNoEffectUntilSomethingHappens) {
    Level1Play play;
    PlayLevel1(play);
    if (HasFatalFailure())
        return;
    auto store = std::make_unique<platform::MemoryPrefsStore>();
    for (const platform::PrefEntry& e : play.saved) {
        if (const int* i = std::get_if<int>(&e.value))
            store->SetInt(e.key, *i);
        else if (const float* f = std::get_if<float>(&e.value))
            store->SetFloat(e.key, *f);
        else
            store->SetString(e.key, std::get<std::string>(e.value));
    }
    std::optional<platform::World> world;
    platform::RecordingAudioOutput& output = Launch(world, std::move(store));
    ASSERT_EQ(GameVariables::Instance()->LevelNumber(), 2);
    // Room 1's bought machines, full bank and won level, and room 2's ready-built line: all found
    // as they were, none of them heard again.
    for (int frame = 0; frame < 60 * 6; ++frame)
        world->Step(kFrame);
    EXPECT_TRUE(output.played().empty()) << platform::EnumNames<Sound>::names[static_cast<int>(
        output.played().empty() ? Sound::Button : output.played().front().sound)];
    EXPECT_TRUE(output.musicPlaying());
}

}  // namespace
}  // namespace gf::test
