// The default level, content/game.json: it loads, every run-wide singleton is there, no two objects
// keep progress under one key, the first room alone is shown, and the first launch is started by
// the start popup's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/LevelRoomLoader.h"
#include "platform/GameObject.h"
#include "platform/LevelLoader.h"
#include "platform/NavMeshSurface.h"
#include "platform/UiText.h"
#include "production/Machine.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::Lines;

constexpr const char* kStartButton = "UI/StartPopup/StartPopupBody/StartButton";

// The save keys made from names that the components under `object` list.
void CollectSaveKeys(const platform::GameObject& object, std::vector<std::string>& keys) {
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        object.component(i).CollectSaveKeys(keys);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectSaveKeys(object.child(i), keys);
}

class GameContentTest : public test::ShellTest {
  protected:
    void LoadGame() {
        const platform::Status status = platform::LevelLoader::LoadFile(
            world, std::string(GF_SOURCE_DIR) + "/content/game.json");
        ASSERT_TRUE(status.ok()) << status.message();
    }
};

TEST_F(GameContentTest, TheGameLoadsWithItsSingletonsAndOnlyTheFirstRoomShown) {
    LoadGame();
    world.Step(test::kFrame);
    EXPECT_NE(GameVariables::Instance(), nullptr);
    EXPECT_NE(GameController::Instance(), nullptr);
    EXPECT_NE(LevelsManager::Instance(), nullptr);
    EXPECT_NE(UIController::Instance(), nullptr);
    EXPECT_NE(Fade::Instance(), nullptr);
    EXPECT_NE(StatModule::Instance(), nullptr);
    for (auto* singleton : {static_cast<platform::Component*>(GameController::Instance()),
                            static_cast<platform::Component*>(Fade::Instance())})
        EXPECT_TRUE(singleton->gameObject().persistent());

    EXPECT_TRUE(Shown("Level/Rooms/Room1"));
    EXPECT_FALSE(Shown("Level/Rooms/Room2"));
    EXPECT_FALSE(Shown("Level/Rooms/Room3"));
    for (const char* curtain : {"Room1Curtain", "Room2Curtain", "Room3Curtain"})
        EXPECT_FALSE(Shown(std::string("Level/Curtains/") + curtain));
    EXPECT_TRUE(Get<platform::NavMeshSurface>("Level/Rooms").lastBuildStatus().ok())
        << Get<platform::NavMeshSurface>("Level/Rooms").lastBuildStatus().message();
}

TEST_F(GameContentTest, NoTwoObjectsOfTheGameKeepProgressUnderOneKey) {
    LoadGame();  // the loader names both objects of a shared key
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        CollectSaveKeys(world.root(i), keys);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    // The check had the machines and the paid sums to look at.
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const std::string& key) {
        return key.starts_with(Machine::SaveKeyStart);
    }));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [](const std::string& key) { return key.ends_with("CurrentSum"); }));
}

TEST_F(GameContentTest, TheFirstLaunchStartsWithTheStartButtonAndShowsCoinsAndLevel) {
    store->SetInt(GameVariables::CoinsCountSaveKey, 1500);
    LoadGame();
    Run(1.0f);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(FadeAlpha(), 0.0f);

    Click(kStartButton);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
    Run(1.0f);
    EXPECT_FALSE(Shown("UI/StartPopup"));
    EXPECT_EQ(Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/CoinCounter").text(), "1.5k");
    EXPECT_EQ(Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/LevelLabel").text(), "LEVEL 1");
}

TEST_F(GameContentTest, ALaterLaunchAtLevelTwoShowsTheSecondRoomAndStartsAtOnce) {
    MarkFirstGamePlayed();
    store->SetInt(GameVariables::LevelNumberSaveKey, 2);
    LoadGame();
    world.Step(test::kFrame);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 2)", "event start"}));
    EXPECT_FALSE(Shown("Level/Rooms/Room1"));
    EXPECT_TRUE(Shown("Level/Rooms/Room2"));
}

}  // namespace
}  // namespace gf
