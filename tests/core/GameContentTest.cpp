// The default level, content/game.json: it loads, every run-wide singleton is there, no two objects
// keep progress under one key, the first room alone is shown, and the first launch is started by
// the start popup's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/LevelRoomLoader.h"
#include "items/ItemsStack.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"
#include "production/DestroyItemsArea.h"
#include "production/Machine.h"
#include "shop/NextLevelBank.h"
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

class GameContentTest : public test::ShellTest {};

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

    EXPECT_EQ(world.time().timeScale(), 1.0f) << "nothing slows the start popup down";
    Click(kStartButton);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
    // The move tutorial slows the game down now: a second of game time.
    const double started = world.time().time();
    while (world.time().time() < started + 1.0)
        ExactFrames(1);
    EXPECT_LT(world.time().timeScale(), 1.0f) << "slowed until the player moves";
    EXPECT_FALSE(Shown("UI/StartPopup"));
    EXPECT_EQ(Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/CoinCounter").text(), "1.5k");
    EXPECT_EQ(Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/LevelLabel").text(), "LEVEL 1");
}

// A later launch at `level`: the room of the level is shown, its first line runs from the
// start, and its second device machine and its bank are open for paying.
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
        // The mesh keeps walkers' centres a radius off walls and desks already: a walker's
        // centre must pass two radii from the waiting customer's.
        const float room = mesh.DistanceToEdge(object->transform().position(), 5.0f);
        EXPECT_GE(room, 2.0f * kCustomerRadius + 0.05f) << place << ": " << room << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, QueuePlacesTest, ::testing::Values(1, 2, 3));

// A room reached by the level changing in play behaves as the same room launched at its level:
// its bank, which starts watching its machine in a routine of its Start, hears the machine
// being bought and shows it through its view camera; the main camera is the room's own before
// and after. (A room hidden on the first frame once lost the routines its Start began.)
struct ReachedRoom {
    int level;
    std::string room;
    bool inPlay;  // reached from the level before it, rather than launched at its level
};

class ReachedRoomTest : public GameContentTest, public ::testing::WithParamInterface<ReachedRoom> {
  protected:
    const platform::Camera* MainCameraOf(const std::string& path) const {
        return Obj(path).GetComponent<platform::Camera>();
    }
};

TEST_P(ReachedRoomTest, ARoomReachedInPlayHearsItsMachinesAsWhenLaunchedAtItsLevel) {
    const ReachedRoom& c = GetParam();
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, c.inPlay ? c.level - 1 : c.level);
    LoadGame();
    Seconds(1.0f);
    if (c.inPlay) {
        Seconds(10.0f);  // played for a while in the room before
        GameVariables::Instance()->SetLevelNumber(c.level);
        Seconds(3.0f);  // behind the curtain
    }
    const std::string at = "Level/Rooms/" + c.room + "/";
    ASSERT_TRUE(Shown("Level/Rooms/" + c.room));
    EXPECT_EQ(world.mainCamera(), MainCameraOf(at + "CameraRig/MainCamera"));

    Seconds(NextLevelBank::WatchMachineDelay + 1.0f);
    Get<Machine>(at + c.room + "Bank").CreateMachine();
    Seconds(1.5f);  // past the view's delay of 1 s
    EXPECT_TRUE(Shown(at + c.room + "Bank/ViewCamera"));
    EXPECT_EQ(world.mainCamera(), MainCameraOf(at + c.room + "Bank/ViewCamera"));
    Seconds(2.0f);  // the view lasts 2 s
    EXPECT_FALSE(Shown(at + c.room + "Bank/ViewCamera"));
    EXPECT_EQ(world.mainCamera(), MainCameraOf(at + "CameraRig/MainCamera"));
}

INSTANTIATE_TEST_SUITE_P(EitherWay, ReachedRoomTest,
                         ::testing::Values(ReachedRoom{2, "Room2", false},
                                           ReachedRoom{2, "Room2", true},
                                           ReachedRoom{3, "Room3", false},
                                           ReachedRoom{3, "Room3", true}),
                         [](const ::testing::TestParamInfo<ReachedRoom>& info) {
                             return info.param.room + (info.param.inPlay ? "InPlay" : "AtLaunch");
                         });

// What the player carries fits where it goes: a full back of components fits on every board of
// every device machine, and a labelled waste bin stands by each line, a few steps from its
// board, for what is left over. (A back of 5 against boards of 4 once left a component riding
// on the player for the rest of the level.)
struct RoomLines {
    int level;
    std::string room;
    std::vector<std::string> deviceMachines;
};

class RoomLinesTest : public GameContentTest, public ::testing::WithParamInterface<RoomLines> {};

TEST_P(RoomLinesTest, AFullBackFitsOnEveryBoardAndAWasteBinStandsByEachLine) {
    const RoomLines& c = GetParam();
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, c.level);
    LoadGame();
    Frames();
    const std::string at = "Level/Rooms/" + c.room + "/";
    const int carried = Get<ItemsStack>(at + "Player/Back").StackSize();
    ASSERT_GT(carried, 0);

    std::vector<const DestroyItemsArea*> bins;
    std::vector<platform::Vec3> binPlaces;
    for (std::size_t i = 0; i < Obj("Level/Rooms/" + c.room).childCount(); ++i) {
        const platform::GameObject& child = Obj("Level/Rooms/" + c.room).child(i);
        if (const auto* bin = child.GetComponent<DestroyItemsArea>()) {
            bins.push_back(bin);
            binPlaces.push_back(child.transform().position());
            const platform::GameObject* label = world.Find(child.Path() + "/Label");
            ASSERT_NE(label, nullptr) << child.Path() << " has no label";
            EXPECT_EQ(label->GetComponent<platform::UiText>()->text(), "WASTE");
        }
    }
    for (const std::string& machine : c.deviceMachines) {
        for (const char* board : {"/Body/Board0", "/Body/Board1"})
            EXPECT_GE(Get<ItemsStack>(at + machine + board + "/Pile").StackSize(), carried)
                << machine << board;
        const platform::Vec3 zone = Obj(at + machine + "/Body/Board0/Zone").transform().position();
        float nearest = 1e9f;
        for (const platform::Vec3& place : binPlaces)
            nearest = std::min(nearest, glm::distance(zone, place));
        EXPECT_LE(nearest, 4.0f) << "no waste bin near the board of " << machine;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoom, RoomLinesTest,
    ::testing::Values(RoomLines{1, "Room1", {"Room1WatchMachine", "Room1GamepadMachine"}},
                      RoomLines{2, "Room2", {"Room2GamepadMachine", "Room2HeadphonesMachine"}},
                      RoomLines{3, "Room3", {"Room3HeadphonesMachine", "Room3SmartphoneMachine"}}),
    [](const ::testing::TestParamInfo<RoomLines>& info) { return info.param.room; });

}  // namespace
}  // namespace gf
