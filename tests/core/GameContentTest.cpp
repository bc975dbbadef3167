// The default level, content/game.json: it loads, every run-wide singleton is there, no two objects
// keep progress under one key, the first room alone is shown, and the first launch is started by
// the start popup's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/LevelRoomLoader.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"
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
    ExactFrames();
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
    saved.SetInt(GameVariables::CoinsCountSaveKey, 1500);
    LoadGame();
    ExactSeconds(1.0f);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(FadeAlpha(), 0.0f);

    Click(kStartButton);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
    ExactSeconds(1.0f);
    EXPECT_FALSE(Shown("UI/StartPopup"));
    EXPECT_EQ(Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/CoinCounter").text(), "1.5k");
    EXPECT_EQ(Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/LevelLabel").text(), "LEVEL 1");
}

// A later launch at `level`: the room of the level is shown, its first line runs from the start,
// and its second device machine and its bank are open for paying.
struct PlayableRoom {
    int level;
    std::string room;
    std::vector<std::string> built;
    std::vector<std::string> open;
};

class LaterLevelTest : public GameContentTest,
                       public ::testing::WithParamInterface<PlayableRoom> {};

TEST_P(LaterLevelTest, ALaterLaunchStartsAtOnceInAPlayableRoom) {
    const PlayableRoom& c = GetParam();
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, c.level);
    LoadGame();
    ExactFrames();
    EXPECT_EQ(TakeLog(),
              (Lines{"GameController: Start Game (level " + std::to_string(c.level) + ")",
                     "event start"}));
    for (const char* room : {"Room1", "Room2", "Room3"})
        EXPECT_EQ(Shown(std::string("Level/Rooms/") + room), c.room == room) << room;
    const std::string at = "Level/Rooms/" + c.room + "/";
    for (const std::string& name : c.built)
        EXPECT_TRUE(Get<Machine>(at + name).IsCreated()) << name;
    for (const std::string& name : c.open) {
        EXPECT_TRUE(Get<Machine>(at + name).IsOpen()) << name;
        EXPECT_FALSE(Get<Machine>(at + name).IsCreated()) << name;
    }
    // The room's player stands on its navmesh, ready to walk.
    EXPECT_TRUE(Get<platform::NavAgent>(at + "Player").isOnNavMesh());
}

INSTANTIATE_TEST_SUITE_P(
    RoomsTwoAndThree, LaterLevelTest,
    ::testing::Values(PlayableRoom{2,
                                   "Room2",
                                   {"Room2GreenComponentMachine", "Room2GamepadMachine",
                                    "Room2GamepadShelf", "Room2CashDesk"},
                                   {"Room2HeadphonesMachine", "Room2Bank"}},
                      PlayableRoom{3,
                                   "Room3",
                                   {"Room3BlueComponentMachine", "Room3HeadphonesMachine",
                                    "Room3HeadphonesShelf", "Room3CashDesk"},
                                   {"Room3SmartphoneMachine", "Room3Bank"}}),
    [](const ::testing::TestParamInfo<PlayableRoom>& info) { return info.param.room; });

// A customer waiting at a queue place must not close the way to the places in front of it: the
// next customer passes between it and the desk or the wall. (A queue drawn too close to the
// desk once left a customer shut in behind the queue for good, and the shop with it.)
class QueuePlacesTest : public GameContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(QueuePlacesTest, EveryQueuePlaceLeavesRoomToWalkPastTheCustomerOnIt) {
    constexpr float kCustomerRadius = 0.35f;  // as the customer templates set it
    const int level = GetParam();
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, level);
    LoadGame();
    ExactFrames();
    platform::NavMesh& mesh = Get<platform::NavMeshSurface>("Level/Rooms").navMesh();
    const std::string desk =
        "Level/Rooms/Room" + std::to_string(level) + "/Room" + std::to_string(level) + "CashDesk/";
    for (int i = 0; i < 5; ++i) {
        const std::string place = desk + "Wait" + std::to_string(i);
        platform::GameObject* object = world.Find(place);
        ASSERT_NE(object, nullptr) << place;
        // The mesh keeps walkers' centres a radius off walls and desks already: a walker's centre
        // must pass two radii from the waiting customer's.
        const float room = mesh.DistanceToEdge(object->transform().position(), 5.0f);
        EXPECT_GE(room, 2.0f * kCustomerRadius + 0.05f) << place << ": " << room << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, QueuePlacesTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace gf
