// The level loader's save-key rule across files and over time: a key of a file's component that an
// object already in the world holds fails that file alone, objects on their way out and copies
// made from templates at run time hold no claim against each other, and keys of their own load.
// Clashes within one file are among the loader's error cases (LevelLoaderErrorTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace platform {
namespace {

using fixture::LoaderSafe;
using fixture::tally;

// A top-level "<room>" holding a LoaderSafe on "<room>/<safe>" (key "<safe>Sum").
std::string Room(const std::string& room, const std::string& safe) {
    return R"({"objects": [{"name": ")" + room + R"(", "children": [{"name": ")" + safe +
           R"(", "components": [{"type": "LoaderSafe"}]}]}]})";
}

class LevelSaveKeysTest : public ::testing::Test {
  protected:
    void SetUp() override { tally = {}; }

    Status Load(const std::string& text, const std::string& file) {
        return LevelLoader::LoadJson(world, nlohmann::json::parse(text), file);
    }

    World world;
};

TEST_F(LevelSaveKeysTest, AKeyHeldByAnEarlierFileFailsTheLaterFileAndKeepsTheEarlierOne) {
    ASSERT_TRUE(Load(Room("Room1", "Shelf"), "room1.json").ok());

    const Status clash = Load(R"({"templates": {"Crate": {}}, "objects": [{"name": "Room2",
        "children": [{"name": "Spare", "components": [{"type": "LoaderSafe"}]},
                     {"name": "Shelf", "components": [{"type": "LoaderSafe"}]}]}]})",
                              "room2.json");
    EXPECT_EQ(clash.message(),
              "room2.json: Room2/Shelf: LoaderSafe: save key \"ShelfSum\" is also used by "
              "Room1/Shelf (LoaderSafe)");
    ASSERT_EQ(world.rootCount(), 1u);
    EXPECT_EQ(world.root(0).name(), "Room1");
    EXPECT_EQ(world.objectCount(), 2u);
    EXPECT_NE(world.Find("Room1/Shelf")->GetComponent<LoaderSafe>(), nullptr);
    EXPECT_EQ(world.FindTemplate("Crate"), nullptr);
    EXPECT_EQ(tally.awakes, 1) << "nothing of the failed file woke";
    EXPECT_EQ(tally.destroys, 0);

    // Named apart, the second room loads beside the first.
    const Status renamed = Load(Room("Room2", "Shelf2"), "room2.json");
    ASSERT_TRUE(renamed.ok()) << renamed.message();
    EXPECT_EQ(world.rootCount(), 2u);
    EXPECT_EQ(tally.awakes, 2);
}

TEST_F(LevelSaveKeysTest, FilesWhoseKeysDifferLoad) {
    struct Case {
        const char* what;
        std::string level;
        int awakes;  // of its safes and gadgets
    };
    const std::vector<Case> cases = {
        {"same-named objects under other keys",
         R"({"objects": [
            {"name": "A", "children": [{"name": "Safe", "components": [{"type": "LoaderSafe"}]}]},
            {"name": "B", "children": [{"name": "Safe", "components": [
                {"type": "LoaderSafe", "_slot": "Coins"}]}]}]})",
         2},
        {"same-named objects without keys",
         R"({"objects": [
            {"name": "A", "children": [{"name": "Twin",
                                        "components": [{"type": "LoaderGadget"}]}]},
            {"name": "B", "children": [{"name": "Twin",
                                        "components": [{"type": "LoaderGadget"}]}]}]})",
         2},
        {"one instance of a template, whose check copy holds no key",
         R"({"templates": {"Vault": {"components": [{"type": "LoaderSafe"}]}},
             "objects": [{"template": "Vault"}]})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tally = {};
        World fresh;
        const Status status =
            LevelLoader::LoadJson(fresh, nlohmann::json::parse(c.level), "a.json");
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_EQ(tally.awakes, c.awakes);
    }
}

TEST_F(LevelSaveKeysTest, AnObjectOnItsWayOutNoLongerHoldsItsKeys) {
    ASSERT_TRUE(Load(Room("Room", "Shelf"), "room.json").ok());
    // The room is reloaded within one frame: the old one goes at the destruction point.
    world.Destroy(world.Find("Room"));
    const Status again = Load(Room("Room", "Shelf"), "room.json");
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_EQ(world.rootCount(), 1u);
    EXPECT_EQ(tally.awakes, 2);
    EXPECT_EQ(tally.destroys, 1);
}

TEST_F(LevelSaveKeysTest, CopiesMadeAtRunTimeAreNotCheckedButHoldTheirKeysAgainstLaterFiles) {
    ASSERT_TRUE(
        Load(R"({"templates": {"Vault": {"components": [{"type": "LoaderSafe"}]}}})", "vault.json")
            .ok());
    const Template& vault = *world.FindTemplate("Vault");
    world.Instantiate(vault, nullptr);
    world.Instantiate(vault, nullptr);
    EXPECT_EQ(tally.awakes, 2) << "two copies under one key";

    const Status other = Load(Room("Room", "Shelf"), "room.json");
    EXPECT_TRUE(other.ok()) << other.message();
    const Status clash = Load(R"({"objects": [{"name": "Vault", "components": [
        {"type": "LoaderSafe"}]}]})",
                              "more.json");
    EXPECT_EQ(clash.message(),
              "more.json: Vault: LoaderSafe: save key \"VaultSum\" is also used by Vault "
              "(LoaderSafe)");
}

}  // namespace
}  // namespace platform
