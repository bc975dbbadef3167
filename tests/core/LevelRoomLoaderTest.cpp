// Rooms of the levels: the current level's room alone is shown, a level change switches rooms
// behind the old room's curtain and rebuilds the floor, and numbers past the rooms stay in the
// last.
#include "core/LevelRoomLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/nav/NavMeshSurface.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

// Three rooms side by side, each with its own floor, under one surface; the third room has no
// curtain.
constexpr const char* kRoomsLevel = R"({ "objects": [
  { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] },
  { "name": "Rooms", "components": [ { "type": "NavMeshSurface", "buildOnAwake": false } ],
    "children": [
      { "name": "Room1", "components": [ { "type": "Room" } ], "children": [
        { "name": "Floor1", "components": [ { "type": "BoxCollider", "size": [6, 0.2, 6] } ] } ] },
      { "name": "Room2", "position": [20, 0, 0], "components": [ { "type": "Room" } ], "children": [
        { "name": "Floor2", "components": [ { "type": "BoxCollider", "size": [6, 0.2, 6] } ] } ] },
      { "name": "Room3", "position": [40, 0, 0], "components": [ { "type": "Room" } ], "children": [
        { "name": "Floor3", "components": [ { "type": "BoxCollider", "size": [6, 0.2, 6] } ] } ] }
    ] },
  { "name": "Curtains", "children": [
    { "name": "Curtain1", "active": false, "components": [ { "type": "Animator" } ] },
    { "name": "Curtain2", "active": false, "components": [ { "type": "Animator" } ] } ] },
  { "name": "RoomLoader", "components": [ { "type": "LevelRoomLoader", "_navMeshSurface": "Rooms",
      "_rooms": [ "Rooms/Room1", "Rooms/Room2", "Rooms/Room3" ],
      "_roomCurtains": [ "Curtains/Curtain1", "Curtains/Curtain2", null ] } ] }
] })";

// Loads small levels with three rooms, changes the level number and watches which rooms, curtains
// and floors follow. A change travels from GameVariables to the loader, which raises the old
// room's curtain, waits, swaps the rooms and rebuilds the navigation mesh. Without a curtain the
// swap happens inside the call that sets the level. The saved level must be stored before loading,
// and tests set the rebuild counter to zero after it to count later rebuilds alone.
class LevelRoomLoaderTest : public test::ShellTest {
  protected:
    // Loads the rooms at a saved level number and runs their first frame.
    void LoadAtLevel(int levelNumber) {
        saved.SetInt(GameVariables::LevelNumberSaveKey, levelNumber);
        Load(kRoomsLevel);
        // Subscribed between the load and the first frame, so the rebuild for the first room is
        // counted too.
        Get<platform::NavMeshSurface>("Rooms").rebuilt.Subscribe([this] { ++rebuilds; });
        world.Step(test::kFrame);
    }

    // "100" when only the first room is shown, and so on.
    std::string ShownRooms() const {
        std::string shown;
        for (const char* room : {"Rooms/Room1", "Rooms/Room2", "Rooms/Room3"})
            shown += Shown(room) ? "1" : "0";
        return shown;
    }
    // Takes an index from 0, so room 2 lies at x = 40. The height of 0.1 is the top of a floor 0.2
    // thick. Floors are 6 wide and 20 apart, so a search radius of 0.5 cannot reach a neighbour's
    // floor.
    bool FloorUnderRoom(int room) const {
        const platform::Vec3 centre(20.0f * static_cast<float>(room), 0.1f, 0.0f);
        return Get<platform::NavMeshSurface>("Rooms").navMesh().IsOnMesh(centre, 0.5f);
    }
    void SetLevel(int levelNumber) { GameVariables::Instance()->SetLevelNumber(levelNumber); }

    int rebuilds = 0;
};

TEST_F(LevelRoomLoaderTest, TheRoomOfTheSavedLevelIsShownAloneWithItsFloorBuilt) {
    struct Case {
        int level;
        std::string shown;
        int room;
    };
    // Level n shows the room at index n - 1, held within the list: level 7 gives the last index,
    // 2, and a saved 0 gives the first room.
    for (const Case& c :
         {Case{1, "100", 0}, Case{2, "010", 1}, Case{7, "001", 2}, Case{0, "100", 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        rebuilds = 0;
        LoadAtLevel(c.level);
        EXPECT_EQ(ShownRooms(), c.shown);
        EXPECT_EQ(rebuilds, 1);
        // The mesh must cover the shown room and no other, since agents could otherwise walk on
        // the floor of a hidden room.
        for (int room = 0; room < 3; ++room)
            EXPECT_EQ(FloorUnderRoom(room), room == c.room) << "room " << room;
        EXPECT_EQ(Get<LevelRoomLoader>("RoomLoader").CurrentRoomId(), c.room);
        // Empties the world so that the next case loads its own rooms and loader.
        world.DestroyAll();
    }
}

TEST_F(LevelRoomLoaderTest, FromLevelTwoToThreeTheNextRoomReplacesTheOldOneBehindItsCurtain) {
    LoadAtLevel(2);
    rebuilds = 0;
    SetLevel(3);
    EXPECT_TRUE(Shown("Curtains/Curtain2")) << "the old room's curtain comes up at once";
    Seconds(1.45f);
    EXPECT_EQ(ShownRooms(), "010") << "the old room stays behind the curtain for 1.5 s";
    EXPECT_EQ(rebuilds, 0);

    // Now at 1.55 s, just past the 1.5 s wait. Rooms and floor change together, in a single
    // rebuild.
    Seconds(0.1f);
    EXPECT_EQ(ShownRooms(), "001");
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(FloorUnderRoom(2));
    EXPECT_FALSE(FloorUnderRoom(1));
    // Now at 3.45 s. The curtain falls at 1.5 + 2 = 3.5 s, between this step and the next.
    Seconds(1.9f);
    EXPECT_TRUE(Shown("Curtains/Curtain2")) << "and stays up 2 s more";

    Seconds(0.1f);
    EXPECT_FALSE(Shown("Curtains/Curtain2"));
    EXPECT_FALSE(Shown("Curtains/Curtain1"));
}

TEST_F(LevelRoomLoaderTest, TheRoomWaitsOnGameTime) {
    LoadAtLevel(1);
    world.time().SetTimeScale(0.0f);
    SetLevel(2);
    // Twice the usual wait in real time, but no game time at all, so the old room stays.
    Seconds(3.0f);
    EXPECT_EQ(ShownRooms(), "100");
    world.time().SetTimeScale(1.0f);
    Seconds(1.55f);
    EXPECT_EQ(ShownRooms(), "010");
}

TEST_F(LevelRoomLoaderTest, ARoomWithoutACurtainIsReplacedAtOnce) {
    LoadAtLevel(3);
    // Back to the second room: unusual in play, but it shows the switch without waits.
    rebuilds = 0;
    SetLevel(2);
    // Checked without stepping a frame: the switch is complete when SetLevel returns.
    EXPECT_EQ(ShownRooms(), "010");
    EXPECT_EQ(rebuilds, 1);
    // Longer than the 3.5 s of a full curtain sequence, so a curtain raised by mistake would have
    // had its time to fall too.
    Seconds(4.0f);
    EXPECT_FALSE(Shown("Curtains/Curtain1"));
    EXPECT_FALSE(Shown("Curtains/Curtain2"));
}

TEST_F(LevelRoomLoaderTest, LevelsPastTheLastRoomChangeNothingVisible) {
    LoadAtLevel(7);
    rebuilds = 0;
    // Levels 7 and 8 both lead to index 2. The room does not change, so no rebuild is made.
    SetLevel(8);
    Seconds(4.0f);
    EXPECT_EQ(ShownRooms(), "001");
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(LevelRoomLoaderTest, TwoQuickChangesEndInTheLastRoomWithNoCurtainLeftUp) {
    LoadAtLevel(1);
    SetLevel(2);
    Seconds(0.5f);
    SetLevel(3);
    // Now at 2.0 s: the first change showed room 2 at 1.5 s, and the second, made at 0.5 s,
    // replaces it here.
    Seconds(1.5f);
    EXPECT_EQ(ShownRooms(), "001") << "the second change left the room the first one showed";
    // Now at 4.5 s, after both curtain sequences, which end at 3.5 s and 4.0 s.
    Seconds(2.5f);
    EXPECT_FALSE(Shown("Curtains/Curtain1"));
    EXPECT_FALSE(Shown("Curtains/Curtain2"));
}

TEST_F(LevelRoomLoaderTest, AFailedRebuildIsReportedOnceAndKeepsTheOldFloor) {
    LoadAtLevel(1);
    Obj("Rooms/Room2/Floor2").SetActive(false);  // nothing to walk on in the next room
    testing::internal::CaptureStderr();
    SetLevel(2);
    // Long enough to pass the 1.5 s wait, so the first failed rebuild has happened before the
    // second is asked for below.
    Seconds(2.0f);
    Get<LevelRoomLoader>("RoomLoader").BakeRoomNavMesh();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ShownRooms(), "010");
    EXPECT_TRUE(FloorUnderRoom(0)) << "the agents keep the previous floor";
    const std::string report = "LevelRoomLoader: the navigation mesh was not rebuilt";
    EXPECT_NE(errors.find(report), std::string::npos) << errors;
    // The first and the last match are at the same place, so the text occurs once although two
    // rebuilds failed.
    EXPECT_EQ(errors.find(report), errors.rfind(report)) << "reported once: " << errors;
}

TEST_F(LevelRoomLoaderTest, WithoutASurfaceRoomsStillSwitch) {
    // Neither a surface nor curtains are given to the loader. The rooms keep their usual names so
    // that ShownRooms still works, but LoadAtLevel and FloorUnderRoom need a surface and cannot be
    // used here.
    Load(R"({ "objects": [
      { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] },
      { "name": "Rooms", "children": [
        { "name": "Room1", "components": [ { "type": "Room" } ] },
        { "name": "Room2", "components": [ { "type": "Room" } ] },
        { "name": "Room3", "active": false, "components": [ { "type": "Room" } ] } ] },
      { "name": "RoomLoader", "components": [ { "type": "LevelRoomLoader",
          "_rooms": [ "Rooms/Room1", "Rooms/Room2", "Rooms/Room3" ] } ] } ] })");
    // Nothing is saved, so the level is 1. The first frame has to hide Room2, which the scene
    // leaves active.
    world.Step(test::kFrame);
    EXPECT_EQ(ShownRooms(), "100");
    SetLevel(3);
    // Room3 is inactive in the scene, so the loader must switch it on itself.
    EXPECT_EQ(ShownRooms(), "001") << "no curtains at all: at once";
}

}  // namespace
}  // namespace gf
