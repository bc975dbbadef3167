// A level written as several files: "include" lists and objects taken from files build what one
// file would, messages name the file a fault is written in, and names that leave the folder, files
// that name themselves and templates that read files are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

// A scratch folder holding the files of one case, by name.
class LevelFolder {
  public:
    explicit LevelFolder(const std::string& name)
        : dir_(std::filesystem::path(::testing::TempDir()) /
               (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~LevelFolder() { std::filesystem::remove_all(dir_); }

    void Write(const std::map<std::string, std::string>& files) const {
        for (const auto& [name, text] : files) {
            const std::filesystem::path path = dir_ / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};

TEST(LevelFilesTest, IncludedTemplatesAndObjectsFromFilesBuildTheTreeOneFileWould) {
    LevelFolder folder("level_files_tree");
    folder.Write({
        {"game.json", R"({"include": ["templates.json"], "objects": [
            {"name": "Level", "children": [{"file": "rooms/room1.json"}, {"file": "rooms/room2.json"}]},
            {"file": "ui.json"}]})"},
        {"templates.json", R"({"templates": {"Coin": {"components": [
            {"type": "LoaderGadget", "_label": "coin"}]}}})"},
        // "~" starts where it would in the including file: at the level's top object.
        {"rooms/room1.json", R"({"name": "Room1", "components": [
            {"type": "LoaderGadget", "_spawn": "Coin", "_anchor": "~/Room2"}]})"},
        {"rooms/room2.json",
         R"({"name": "Room2", "children": [{"name": "Till", "template": "Coin"}]})"},
        {"ui.json",
         R"({"name": "UI", "components": [{"type": "LoaderGadget", "_anchor": "Level/Room1"}]})"},
    });
    World world;
    const Status status = LevelLoader::LoadFile(world, folder.Path("game.json"));
    ASSERT_TRUE(status.ok()) << status.message();

    ASSERT_EQ(world.rootCount(), 2u);
    EXPECT_EQ(world.root(0).name(), "Level");
    EXPECT_EQ(world.root(1).name(), "UI");
    GameObject* room1 = world.Find("Level/Room1");
    GameObject* room2 = world.Find("Level/Room2");
    ASSERT_NE(room1, nullptr);
    ASSERT_NE(room2, nullptr);
    const auto* gadget = room1->GetComponent<fixture::LoaderGadget>();
    EXPECT_EQ(gadget->_anchor, room2);
    EXPECT_EQ(gadget->_spawn, world.FindTemplate("Coin"));
    const GameObject* till = world.Find("Level/Room2/Till");
    ASSERT_NE(till, nullptr);
    EXPECT_EQ(till->GetComponent<fixture::LoaderGadget>()->_label, "coin");
    EXPECT_EQ(world.Find("UI")->GetComponent<fixture::LoaderGadget>()->_anchor, room1);
    EXPECT_EQ(world.FindTemplate("Coin")->file(), folder.Path("templates.json"));
}

struct FileFault {
    std::map<std::string, std::string> files;  // besides game.json
    std::string game;                          // game.json
    std::string where;                         // the file the message starts with
    std::string message;                       // what it says after that
};

TEST(LevelFilesTest, AFaultNamesTheFileItIsWrittenInAndNothingOfTheLoadStays) {
    const FileFault cases[] = {
        // A fault inside a file an object is taken from names that file and the object's path.
        {{{"room.json",
           R"({"name": "Room", "components": [{"type": "LoaderGadget", "_count": "x"}]})"}},
         R"({"objects": [{"name": "Level", "children": [{"file": "room.json"}]}]})",
         "room.json",
         "Level/Room: LoaderGadget._count: expected an integer"},
        {{{"templates.json", R"({"templates": {"Coin": {"components": [{"type": "Nope"}]}}})"}},
         R"({"include": ["templates.json"], "objects": []})",
         "templates.json",
         "templates/Coin"},
        {{{"a.json", R"({"templates": {"Coin": {}}})"},
          {"b.json", R"({"templates": {"Coin": {}}})"}},
         R"({"include": ["a.json", "b.json"]})",
         "b.json",
         "templates/Coin: template \"Coin\" is already loaded from "},
        {{},
         R"({"objects": [{"file": "missing.json"}]})",
         "game.json",
         "missing.json: cannot open"},
        {{},
         R"({"include": ["/etc/passwd"]})",
         "game.json",
         "\"include\"[0]: \"/etc/passwd\": expected a name relative to this file's folder"},
        {{},
         R"({"objects": [{"file": "../outside.json"}]})",
         "game.json",
         "\"file\": \"../outside.json\": a file name may not leave this file's folder"},
        {{}, R"({"objects": [{"file": 3}]})", "game.json", "\"file\": expected a file name"},
        {{},
         R"({"include": "templates.json"})",
         "game.json",
         "\"include\": expected an array of file names"},
        {{{"room.json", R"({"name": "Room"})"}},
         R"({"objects": [{"file": "room.json", "position": [1, 0, 0]}]})",
         "game.json",
         "\"position\": an object taken from a file takes no other key"},
        // A file that names itself, through another or directly, and one object file used twice.
        {{{"a.json", R"({"include": ["b.json"]})"}, {"b.json", R"({"include": ["a.json"]})"}},
         R"({"include": ["a.json"]})",
         "b.json",
         "a.json: this file is already read by this load"},
        {{{"room.json", R"({"name": "Room", "children": [{"file": "room.json"}]})"}},
         R"({"objects": [{"file": "room.json"}]})",
         "room.json",
         "room.json: this file is already read by this load"},
        {{{"room.json", R"({"name": "Room"})"}},
         R"({"objects": [{"file": "room.json"}, {"file": "room.json"}]})",
         "game.json",
         "this file is already read by this load"},
        // Templates are instantiated while the game plays, which reads no files.
        {{{"part.json", R"({"name": "Part"})"}},
         R"({"templates": {"Coin": {"children": [{"file": "part.json"}]}}})",
         "game.json",
         "only a level file takes objects from files, not a template"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const FileFault& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.game);
        LevelFolder folder("level_files_fault");
        folder.Write(c.files);
        folder.Write({{"game.json", c.game}});
        fixture::tally = {};
        World world;
        const Status status = LevelLoader::LoadFile(world, folder.Path("game.json"));
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.message(), ::testing::StartsWith(folder.Path(c.where) + ": "));
        EXPECT_THAT(status.message(), HasSubstr(c.message));
        EXPECT_EQ(world.rootCount(), 0u);
        EXPECT_EQ(world.FindTemplate("Coin"), nullptr);
        EXPECT_EQ(fixture::tally.awakes, 0);
    }
}

// A file is the same however it is reached: through a link, or a link to its folder.
TEST(LevelFilesTest, AFileReachedAgainThroughALinkIsRefused) {
    LevelFolder folder("level_files_link");
    folder.Write({{"rooms/room.json", R"({"name": "Room"})"}});
    std::filesystem::create_symlink("rooms/room.json", folder.Path("alias.json"));
    std::filesystem::create_directory_symlink("rooms", folder.Path("halls"));
    for (const char* second : {"alias.json", "halls/room.json"}) {
        SCOPED_TRACE(second);
        folder.Write({{"game.json", std::string(R"({"objects": [{"file": "rooms/room.json"},)") +
                                        R"({"file": ")" + second + R"("}]})"}});
        World world;
        const Status status = LevelLoader::LoadFile(world, folder.Path("game.json"));
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.message(), HasSubstr("this file is already read by this load"));
        EXPECT_EQ(world.rootCount(), 0u);
    }
}

// Each file opened inside another counts: a chain of includes ends with one line, not the stack.
TEST(LevelFilesTest, FilesNestedPastTheBoundFailWithOneLine) {
    LevelFolder folder("level_files_deep");
    std::map<std::string, std::string> files;
    for (int i = 0; i < 40; ++i)
        files["f" + std::to_string(i) + ".json"] =
            R"({"include": ["f)" + std::to_string(i + 1) + R"(.json"]})";
    files["f40.json"] = "{}";
    folder.Write(files);
    World world;
    const Status status = LevelLoader::LoadFile(world, folder.Path("f0.json"));
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr("files nest deeper than 16 levels"));
}

}  // namespace
}  // namespace platform
