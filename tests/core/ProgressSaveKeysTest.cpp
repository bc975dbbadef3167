// The progress keys: the fixed ones keep the names the saves of every earlier version use, and
// each kind of component that keeps a key made from object names lists, from its names alone, the
// keys it writes once it runs, and a level that makes two of them list one key does not load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameVariables.h"
#include "core/LevelsManager.h"
#include "platform/level/LevelLoader.h"
#include "production/MachineFixture.h"

namespace gf::machines_test {
namespace {

// "<parent>/Activator" selling "/Pump".
json ActivatorUnder(const std::string& parent) {
    return {{"name", parent},
            {"children",
             {{{"name", "Activator"},
               {"components",
                {{{"type", "MachineActivator2"}, {"_machine", "/Pump"}, {"_cost", 100}}}}}}}};
}

json BankObject(const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "NextLevelBank"},
               {"_bankMachine", "/Pump"},
               {"_targetSum", 500},
               {"_cameraObject", "./Camera"}}}},
            {"children", {{{"name", "Camera"}, {"active", false}}}}};
}

// A value saved under its bare name, the same in every room.
json SharedValueObject(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "SaveableVariable"}, {"_valueName", name}}}}};
}

json RoomObject(const std::string& name, json children) {
    return {{"name", name}, {"children", std::move(children)}};
}

class ProgressSaveKeysTest : public MachineTest {
  protected:
    // The keys the first component of `type` on the object at `path` lists.
    std::vector<std::string> ListedKeys(const std::string& path, const std::string& type) const {
        std::vector<std::string> keys;
        const platform::GameObject* object = world.Find(path);
        EXPECT_NE(object, nullptr) << path;
        for (std::size_t i = 0; object != nullptr && i < object->componentCount(); ++i) {
            if (object->component(i).typeName() == type) {
                object->component(i).CollectSaveKeys(keys);
                return keys;
            }
        }
        ADD_FAILURE() << "no " << type << " on " << path;
        return keys;
    }
};

// The names are written out here on purpose: renaming a constant would lose every player's
// progress, so it has to fail a test first.
TEST_F(ProgressSaveKeysTest, TheFixedKeysKeepTheNamesTheSavesUseAndTheGameWritesUnderThem) {
    struct Row {
        std::string key;
        std::string constant;
        // Writes the key through the game (in this order: a random level is drawn only after a
        // completed one), or nothing for the key only the start money writes.
        std::function<void()> write;
    };
    const auto variables = [] { return &GameVariables::RequireInstance(); };
    const auto levels = [] { return &LevelsManager::RequireInstance(); };
    const std::vector<Row> rows = {
        {"LevelNumber", GameVariables::LevelNumberSaveKey, [&] { variables()->SetLevelNumber(4); }},
        {"CoinsCount", GameVariables::CoinsCountSaveKey, [&] { variables()->SetCoinsCount(7); }},
        {"ExtraCoinsCount", GameVariables::ExtraCoinsCountSaveKey,
         [&] { variables()->SetExtraCoinsCount(2); }},
        {"IsNoFirstGame", GameController::IsNoFirstGameSaveKey, nullptr},
        {"IsRestart", LevelsManager::RestartFlagSaveKey,
         [&] { levels()->SetLevelCompleteStatus(true); }},
        {"RandomLoadLevelNumber", LevelsManager::RandomLoadLevelNumberSaveKey,
         [&] { levels()->LoadLevel(9, LevelLoopMode::Random); }},
    };
    StartGame({{{"name", "LevelsManager"},
                {"components",
                 {{{"type", "LevelsManager"}, {"_levelsCount", 3}, {"_tutorLevelsCount", 1}}}}}});
    Frames(1);
    for (const Row& row : rows) {
        EXPECT_EQ(row.constant, row.key);
        if (!row.write)
            continue;
        EXPECT_FALSE(saved.HasKey(row.key)) << row.key << " is written only by its action";
        row.write();
        EXPECT_TRUE(saved.HasKey(row.key)) << row.key;
    }
}

TEST_F(ProgressSaveKeysTest, EachKindListsTheKeysItWritesOnceItRuns) {
    struct Row {
        std::string path;
        std::string type;
        std::vector<std::string> keys;
    };
    const std::vector<Row> rows = {
        {"Pump", "Machine", {"_Machine-PumpIsOpen", "_Machine-PumpIsCreated"}},
        {"Room/DyeRed", "DyeMachine", {"_Machine-DyeRedIsOpen", "_Machine-DyeRedIsCreated"}},
        {"Room/DyeRed/SpeedLevel", "SaveableVariable", {"DyeRed_SpeedLevel"}},
        {"Room/Shop/Activator", "MachineActivator2", {"ShopCurrentSum"}},
        {"Room/Bank", "NextLevelBank", {"BankCurrentSum"}},
        {"Room/PlayerSpeed", "SaveableVariable", {}},
    };
    StartGame({MachineObject("Pump", "Machine", {{"_defaultOpen", true}}),
               RoomObject("Room", {DyeMachineObject("DyeRed", "RED", {{"_defaultOpen", true}}),
                                   ActivatorUnder("Shop"), BankObject("Bank"),
                                   SharedValueObject("PlayerSpeed")})});
    // Before the first frame: nothing has started up or written yet.
    for (const Row& row : rows)
        EXPECT_EQ(ListedKeys(row.path, row.type), row.keys) << row.path;

    Frames(1);
    for (const Row& row : rows) {
        for (const std::string& key : row.keys)
            EXPECT_TRUE(saved.HasKey(key)) << row.path << " writes " << key;
    }
    EXPECT_TRUE(saved.HasKey("PlayerSpeed")) << "a shared key is written, only not listed";
}

TEST_F(ProgressSaveKeysTest, ALevelThatGivesTwoOfThemOneKeyFailsNamingBoth) {
    struct Row {
        const char* what;
        json objects;
        std::string message;  // empty: the level loads
    };
    const std::vector<Row> rows = {
        {"machines named alike in two rooms",
         {RoomObject("Room1", {MachineObject("Shelf", "Machine")}),
          RoomObject("Room2", {MachineObject("Shelf", "Machine")})},
         R"(test.json: Room2/Shelf: Machine: save key "_Machine-ShelfIsOpen" is also used by )"
         R"(Room1/Shelf (Machine))"},
        {"a derived machine",
         {RoomObject("Room1", {DyeMachineObject("DyeRed", "RED")}),
          RoomObject("Room2", {DyeMachineObject("DyeRed", "RED")})},
         R"(test.json: Room2/DyeRed: DyeMachine: save key "_Machine-DyeRedIsOpen" is also used )"
         R"(by Room1/DyeRed (DyeMachine))"},
        {"activators whose parents are named alike",
         {RoomObject("Room1", {ActivatorUnder("Shop")}),
          RoomObject("Room2", {ActivatorUnder("Shop")})},
         R"(test.json: Room2/Shop/Activator: MachineActivator2: save key "ShopCurrentSum" is )"
         R"(also used by Room1/Shop/Activator (MachineActivator2))"},
        {"an activator under an object named like the bank",
         {BankObject("Bank"), RoomObject("Room", {ActivatorUnder("Bank")})},
         R"(test.json: Room/Bank/Activator: MachineActivator2: save key "BankCurrentSum" is )"
         R"(also used by Bank (NextLevelBank))"},
        {"parent-keyed values under parents named alike",
         {RoomObject("Room1", {RoomObject("Fan", {LevelObject("Speed", 2)})}),
          RoomObject("Room2", {RoomObject("Fan", {LevelObject("Speed", 2)})})},
         R"(test.json: Room2/Fan/Speed: SaveableVariable: save key "Fan_Speed" is also used by )"
         R"(Room1/Fan/Speed (SaveableVariable))"},
        {"values shared on purpose",
         {RoomObject("Room1", {SharedValueObject("PlayerSpeed")}),
          RoomObject("Room2", {SharedValueObject("PlayerSpeed")})},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RestartWorld();
        // The machines need the run-wide GameVariables and DyeFactory (whose components need not
        // look like anything here) of a level.
        json objects = {{{"name", "Game"}, {"components", {{{"type", "GameVariables"}}}}},
                        DyeFactoryObject(),
                        MachineObject("Pump", "Machine")};
        for (const json& object : row.objects)
            objects.push_back(object);
        const platform::Status status = platform::LevelLoader::LoadJson(
            world, {{"templates", {{"Dye", json::object()}}}, {"objects", objects}}, "test.json");
        EXPECT_EQ(status.ok(), row.message.empty());
        EXPECT_EQ(status.message(), row.message);
        EXPECT_EQ(world.rootCount(), row.message.empty() ? objects.size() : 0u);
    }
}

}  // namespace
}  // namespace gf::machines_test
