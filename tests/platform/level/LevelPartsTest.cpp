// Objects marked "later" belong to a part of the level: a load from files this build has checked
// whole leaves them unbuilt until the game asks for their part, then builds them where the load
// would have (in their written place among their siblings) and sets the references between them
// and the rest of the level. Files not checked before are built and checked whole, so a fault in
// a part fails the load with the message a load without "later" gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/level/LevelLoader.h"
#include "platform/level/LevelProofs.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using fixture::LoaderGadget;
using ::testing::HasSubstr;

// The hall names both rooms; room 2 (in its own file) and its popup name each other.
const std::string kPartedGame = R"({"objects": [{"name": "Level", "children": [
    {"name": "Hall", "components": [{"type": "LoaderGadget",
        "_stops": ["Level/Rooms/Room1", "Level/Rooms/Room2"]}]},
    {"name": "Rooms", "children": [
        {"name": "Room1"},
        {"file": "room2.json", "later": "Two"},
        {"name": "Room3"}]},
    {"name": "Popup2", "later": "Two",
        "components": [{"type": "LoaderGadget", "_anchor": "/Level/Rooms/Room2/Desk"}]},
    {"name": "Hud"}]}]})";
// The mark "later" stands in game.json beside the file name, so nothing in this text says it
// belongs to a part. Both references of the part cross files: Desk points at Popup2 in game.json,
// and Popup2 points back at Desk.
const std::string kPartedRoom2 = R"({"name": "Room2", "children": [{"name": "Desk",
    "components": [{"type": "LoaderGadget", "_anchor": "~/Popup2", "_count": 7}]}]})";

// Keeps the order of the siblings, so comparing the result checks their places as well as their
// presence.
std::vector<std::string> NamesOfChildren(const GameObject& object) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        names.push_back(object.child(i).name());
    return names;
}

class LevelPartsTest : public ::testing::Test {
  protected:
    // The process id keeps test runs going on side by side out of each other's files. Tests of one
    // process share the path, so the folder is emptied first; the proofs lie inside it, and each
    // test therefore starts with none.
    LevelPartsTest()
        : dir_(fs::path(::testing::TempDir()) / ("level_parts_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("game.json", kPartedGame);
        Write("room2.json", kPartedRoom2);
        proofs_.SetFolder((dir_ / "proofs").string());
    }
    ~LevelPartsTest() override { fs::remove_all(dir_); }

    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the bytes are written out before a following Load reads them.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
    }
    // Returns the status instead of asserting on it, as some tests need the load to fail. Without
    // proofs the loader gets a null pointer.
    Status Load(World& world, bool withProofs = true) {
        return LevelLoader::LoadFile(world, (dir_ / "game.json").string(),
                                     withProofs ? &proofs_ : nullptr);
    }
    // Every object of the level is there, in its written place, and references each other.
    static void ExpectWhole(const World& world) {
        const GameObject* level = world.Find("Level");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(NamesOfChildren(*level),
                  (std::vector<std::string>{"Hall", "Rooms", "Popup2", "Hud"}));
        EXPECT_EQ(NamesOfChildren(*world.Find("Level/Rooms")),
                  (std::vector<std::string>{"Room1", "Room2", "Room3"}));
        const auto* hall = world.Find("Level/Hall")->GetComponent<LoaderGadget>();
        EXPECT_EQ(hall->_stops, (std::vector<GameObject*>{world.Find("Level/Rooms/Room1"),
                                                          world.Find("Level/Rooms/Room2")}));
        const auto* desk = world.Find("Level/Rooms/Room2/Desk")->GetComponent<LoaderGadget>();
        const auto* popup = world.Find("Level/Popup2")->GetComponent<LoaderGadget>();
        EXPECT_EQ(desk->_count, 7);
        // Desk and Popup2 name each other, so whichever is built first has a reference to an
        // object not there yet. Both directions are compared to show that neither was left null.
        EXPECT_EQ(desk->_anchor, world.Find("Level/Popup2"));
        EXPECT_EQ(popup->_anchor, world.Find("Level/Rooms/Room2/Desk"));
        // Set before they woke.
        EXPECT_EQ(desk->anchorAtAwake, desk->_anchor);
        EXPECT_EQ(popup->anchorAtAwake, popup->_anchor);
    }

    fs::path dir_;
    LevelProofs proofs_;
};

TEST_F(LevelPartsTest, AProvenLoadBuildsAPartOnlyWhenAskedAndThenInItsWrittenPlace) {
    ASSERT_FALSE(LevelProofs::BuildIdentity().empty()) << "the test build has no build id";
    {
        // Not checked before: built whole.
        World first;
        ASSERT_TRUE(Load(first).ok());
        ExpectWhole(first);
    }
    // The proof left by the first load is on disk and outlives that world. The bytes are the same
    // and this world is empty, so here the part stays unbuilt.
    World world;
    ASSERT_TRUE(Load(world).ok());
    EXPECT_EQ(world.Find("Level/Rooms/Room2"), nullptr);
    EXPECT_EQ(world.Find("Level/Popup2"), nullptr);
    EXPECT_EQ(NamesOfChildren(*world.Find("Level/Rooms")),
              (std::vector<std::string>{"Room1", "Room3"}));
    const auto* hall = world.Find("Level/Hall")->GetComponent<LoaderGadget>();
    // The stop in the unbuilt part keeps its slot as null, so the list still has two entries and
    // the second can be filled in place once Room2 exists.
    EXPECT_EQ(hall->_stops, (std::vector<GameObject*>{world.Find("Level/Rooms/Room1"), nullptr}));

    // The tally is shared by the whole process, so only differences from this value mean anything.
    const int made = fixture::tally.made;
    // A name no object carries is no error and builds nothing.
    EXPECT_TRUE(LevelLoader::BuildLater(world, "Other").ok());
    EXPECT_EQ(fixture::tally.made, made);
    const Status built = LevelLoader::BuildLater(world, "Two");
    ASSERT_TRUE(built.ok()) << built.message();
    // Two gadgets: Desk's and Popup2's. Room2 itself has no component.
    EXPECT_EQ(fixture::tally.made, made + 2);
    // Room2 has to go in between Room1 and Room3, and Popup2 between Rooms and Hud; appending them
    // as last children would fail here.
    ExpectWhole(world);
    // Built once.
    EXPECT_TRUE(LevelLoader::BuildLater(world, "Two").ok());
    EXPECT_EQ(fixture::tally.made, made + 2);

    // A load without proofs builds every part at once.
    World plain;
    ASSERT_TRUE(Load(plain, false).ok());
    ExpectWhole(plain);
}

TEST_F(LevelPartsTest, AFaultInAPartFailsTheFirstLoadOfItsFilesAsItWouldWithoutLater) {
    // Works on its own copy of the text. The mark includes the leading comma, so what remains is
    // valid JSON: {"file": "room2.json", "later": "Two"} becomes {"file": "room2.json"}. The loop
    // runs until no mark is found, twice for kPartedGame.
    const auto withoutLater = [](std::string text) {
        const std::string mark = R"(, "later": "Two")";
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.erase(at, mark.size());
        return text;
    };
    struct Case {
        std::string game;
        std::string room2;
        std::string expected;
    };
    const std::string badDesk = R"({"name": "Room2", "children": [{"name": "Desk",
        "components": [{"type": "LoaderGadget", "_count": "many"}]}]})";
    // The value is a well-formed path, but no object has it, so the fault shows when the reference
    // is looked up and not when the text is read.
    const std::string badPath = R"({"name": "Room2", "children": [{"name": "Desk",
        "components": [{"type": "LoaderGadget", "_anchor": "/Level/Nowhere"}]}]})";
    // Keeps the good anchor and adds a list where _speed stands, which puts this fault in the
    // part's object written in game.json itself.
    const std::string badPopup = R"("_anchor": "/Level/Rooms/Room2/Desk", "_speed": [])";
    std::string popupGame = kPartedGame;
    // The searched text must stay word for word as in kPartedGame: if find returned npos, replace
    // would throw std::out_of_range.
    popupGame.replace(popupGame.find(R"("_anchor": "/Level/Rooms/Room2/Desk")"),
                      std::string(R"("_anchor": "/Level/Rooms/Room2/Desk")").size(), badPopup);
    const std::vector<Case> cases = {
        {kPartedGame, badDesk, "room2.json: Level/Rooms/Room2/Desk: LoaderGadget._count:"},
        {kPartedGame, badPath,
         "room2.json: Level/Rooms/Room2/Desk: LoaderGadget._anchor: no object"},
        {kPartedGame, R"({"name": "Room2", "children": [)", "room2.json:"},
        {popupGame, kPartedRoom2, "game.json: Level/Popup2: LoaderGadget._speed:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Proven with good files first: a changed byte checks them again.
        fs::remove_all(dir_ / "proofs");
        // The case before left its faulty room2.json and a game.json without marks, so both files
        // are written anew.
        Write("game.json", kPartedGame);
        Write("room2.json", kPartedRoom2);
        World good;
        ASSERT_TRUE(Load(good).ok());

        Write("game.json", c.game);
        Write("room2.json", c.room2);
        World world;
        const Status failed = Load(world);
        ASSERT_FALSE(failed.ok());
        EXPECT_THAT(failed.message(), HasSubstr(c.expected));
        // Nothing stays behind from the failed load, not even the objects outside the part, such
        // as Hall.
        EXPECT_EQ(world.rootCount(), 0u);

        // Only game.json carries marks; room2.json still holds the case's text, so both loads meet
        // the same fault.
        Write("game.json", withoutLater(c.game));
        World plain;
        const Status plainFailed = Load(plain, false);
        // The whole message must match here, while the check above looks only for a piece of it.
        EXPECT_EQ(failed.message(), plainFailed.message());
    }
}

TEST_F(LevelPartsTest, APartNameMustBeTextAndTemplatesAreBuiltWhole) {
    // The last case names room2.json, which the fixture has already written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"objects": [{"name": "A", "later": 3}]})",
         "game.json: A: \"later\": expected the name of the part"},
        {R"({"objects": [{"name": "A", "later": ""}]})",
         "game.json: A: \"later\": expected the name of the part"},
        {R"({"templates": {"T": {"children": [{"name": "B", "later": "Two"}]}},
             "objects": [{"name": "A", "template": "T"}]})",
         "\"later\": only a level file's objects may be built later, not a template's"},
        {R"({"objects": [{"file": "room2.json", "later": "Two", "name": "X"}]})",
         "\"name\": an object taken from a file takes no other key"},
    };
    for (const auto& [game, expected] : cases) {
        SCOPED_TRACE(game);
        // No load in this test succeeds, so the round with proofs is also a first check of its
        // files. The message must be there either way.
        for (const bool withProofs : {false, true}) {
            Write("game.json", game);
            World world;
            const Status failed = Load(world, withProofs);
            ASSERT_FALSE(failed.ok());
            EXPECT_THAT(failed.message(), HasSubstr(expected));
        }
    }
}

}  // namespace
}  // namespace platform
