// The production chain of room 1, played as a player plays it from a first launch: an input script
// starts the game, collects the start money, buys the red component machine, the watch machine and
// the watch shelf in their paying zones, then walks the player to the component machine's output,
// to the watch machine's board, to its output and to the watch shelf. Once in a world of the test's
// own, stepped frame by frame, and through the executable, seen through its run report and its
// store, also across a restart on the same data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "app/ProcessRunner.h"
#include "core/GameController.h"
#include "core/GameVariables.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "production/ClothesFactory.h"
#include "production/DyeFactory.h"
#include "production/DyeResource.h"
#include "production/HangerMachine.h"
#include "production/PrintMachine.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

const std::string kChainScript = kSourceDir + "/tests/scripts/production_chain.json";
const std::string kComponentMachine = "Room1RedComponentMachine";
const std::string kDeviceMachine = "Room1WatchMachine";
const std::string kShelf = "Room1WatchShelf";
// Two minutes of game time: far more than the script takes.
constexpr int kChainFrameCap = 60 * 120;

class ProductionChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GameVariables::Instance(), nullptr) << "an earlier test left its singletons";
        ASSERT_EQ(DyeFactory::Instance(), nullptr) << "an earlier test left its factory";
        ASSERT_EQ(ClothesFactory::Instance(), nullptr) << "an earlier test left its factory";
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        store = prefs.get();
        world.SetPrefs(std::move(prefs));
        platform::UiSystem::RegisterScriptActions();
        platform::Joystick::RegisterScriptActions();
        platform::JoystickPathDriver::RegisterScriptActions();
    }

    template <class T>
    T& Get(const std::string& path) const {
        platform::GameObject* object = world.Find(path);
        if (object == nullptr)
            throw std::runtime_error("no object " + path);
        T* component = object->GetComponent<T>();
        if (component == nullptr)
            throw std::runtime_error("no such component on " + path);
        return *component;
    }

    platform::World world;
    platform::MemoryPrefsStore* store = nullptr;
};

TEST_F(ProductionChainTest, TheScriptedWalkPutsRedWatchesOnTheShelf) {
    const platform::Status loaded =
        platform::LevelLoader::LoadFile(world, kSourceDir + "/content/game.json");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    platform::InputScript script;
    const platform::Status parsed = platform::InputScript::Load(kChainScript, script);
    ASSERT_TRUE(parsed.ok()) << parsed.message();

    HangerMachine& shelf = Get<HangerMachine>(kRoom1 + kShelf);
    double firstOnShelf = -1.0;
    shelf.AddClothesEvent.Subscribe([&](HangerMachine&) {
        if (firstOnShelf < 0.0)
            firstOnShelf = world.time().time();
    });

    int frames = 0;
    while (!script.Done() && frames < kChainFrameCap) {
        script.Update(world);
        world.Step(kFrame);
        ++frames;
    }
    ASSERT_TRUE(script.Done()) << "the script was still running after " << frames << " frames";
    EXPECT_TRUE(GameController::Instance()->IsGameStart());

    // The last walk ended at the shelf rather than stuck on the way.
    const auto& driver = Get<platform::JoystickPathDriver>(kRoom1 + "Player");
    EXPECT_TRUE(driver.arrived());
    EXPECT_FALSE(driver.stuck());

    ASSERT_GT(shelf.ClothesCount(), 0);
    EXPECT_GT(firstOnShelf, 0.0);
    const platform::Material& red = Get<platform::Material>("Materials/Red");
    const ItemsStack& onShelf = Get<ItemsStack>(kRoom1 + kShelf + "/Shelf");
    ASSERT_EQ(onShelf.Count(), shelf.ClothesCount());
    for (CollectableItem* item : onShelf.Items()) {
        const Clothes* device = item->gameObject().GetComponent<Clothes>();
        ASSERT_NE(device, nullptr) << item->gameObject().Path();
        EXPECT_EQ(device->Type(), ClothesType::WATCH);
        EXPECT_TRUE(device->HasColors({ColorType::RED, ColorType::NONE}));
        // A watch looks like a watch, in red.
        const platform::GameObject* model = item->gameObject().FindChild("WATCH");
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->activeInHierarchy());
        EXPECT_EQ(model->GetComponent<platform::MeshRenderer>()->material(0), &red);
    }
    // The start money paid for the three machines and left the rest.
    EXPECT_EQ(GameVariables::Instance()->CoinsCount(), 150 - 50 - 50 - 30);
    // Everything the player took was handed on: no component is left on its back.
    EXPECT_EQ(Get<Player>(kRoom1 + "Player").itemsStack->Count(), 0);
    // The board's label counts what lies on it, against its capacity.
    const PrintMachine& machine = Get<PrintMachine>(kRoom1 + kDeviceMachine);
    const DyeResource& board = *machine.DyeResourcesBoards().at(0);
    EXPECT_EQ(board.Color(), ColorType::RED);
    EXPECT_EQ(
        Get<platform::UiText>(kRoom1 + kDeviceMachine + "/Body/Board0/Zone/Label/Count").text(),
        std::to_string(board.ResourceCount()) + "/" + std::to_string(board.MaxResourceCount()));
}

// The run report of a headless run on `data` with `args`.
nlohmann::json ReportOf(const TempDir& data, const std::string& args) {
    const std::string report = data.str() + "/r.json";
    std::filesystem::remove(report);
    const ProcessResult run = RunGame("--headless --data-dir " + Quote(data.str()) + " " + args +
                                      " --report " + Quote(report));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(report);
    if (!in)
        return nlohmann::json::object();
    return nlohmann::json::parse(in);
}

// The report's entry for the machine of room 1 named `name`, or null.
nlohmann::json MachineEntry(const nlohmann::json& report, const std::string& name) {
    return ReportedMachine(report, kRoom1 + name);
}

TEST(ProductionChainProcessTest, AFirstLaunchPlayedByTheScriptEndsWithDevicesOnTheShelf) {
    // A fresh data folder: the start popup is up, and the factory works all the same.
    TempDir data;
    const nlohmann::json report = ReportOf(data, "--input " + Quote(kChainScript));

    const nlohmann::json components = MachineEntry(report, kComponentMachine);
    ASSERT_TRUE(components.is_object()) << report.dump(2);
    EXPECT_EQ(components["type"], "DyeMachine");
    EXPECT_EQ(components["state"], "created");
    EXPECT_EQ(components["product"]["color"], "RED");

    const nlohmann::json devices = MachineEntry(report, kDeviceMachine);
    ASSERT_TRUE(devices.is_object()) << report.dump(2);
    EXPECT_EQ(devices["type"], "PrintMachine");
    EXPECT_EQ(devices["state"], "created");
    EXPECT_EQ(devices["stacks"]["boards"].size(), 2u);

    const nlohmann::json shelf = MachineEntry(report, kShelf);
    ASSERT_TRUE(shelf.is_object()) << report.dump(2);
    EXPECT_EQ(shelf["type"], "HangerMachine");
    EXPECT_EQ(shelf["state"], "created");
    EXPECT_GE(shelf["stacks"]["shelf"].get<int>(), 1) << shelf.dump();
    EXPECT_EQ(shelf["product"]["type"], "WATCH");
    EXPECT_EQ(shelf["product"]["colors"], nlohmann::json::array({"RED", "NONE"}));
    EXPECT_EQ(report["player"]["items"], 0);
    // No cash desk is built, so the customers called for the devices come and go without them:
    // the devices wait for a desk, not for the customers.
    ASSERT_TRUE(report.contains("longest_shelf_wait_seconds")) << report.dump(2);
    EXPECT_EQ(report["longest_shelf_wait_seconds"], 0.0);
}

TEST(ProductionChainProcessTest, ARestartKeepsTheMachinesBuiltButNotTheDevices) {
    TempDir data;
    const nlohmann::json first = ReportOf(data, "--input " + Quote(kChainScript));
    ASSERT_GE(MachineEntry(first, kShelf)["stacks"]["shelf"].get<int>(), 1) << first.dump(2);

    const std::string prefs = RunGame("prefs --data-dir " + Quote(data.str())).out;
    for (const std::string& machine : {kComponentMachine, kDeviceMachine, kShelf}) {
        EXPECT_NE(prefs.find("_Machine-" + machine + "IsCreated\tint\t1\n"), std::string::npos)
            << prefs;
        EXPECT_NE(prefs.find("_Machine-" + machine + "IsOpen\tint\t1\n"), std::string::npos)
            << prefs;
    }

    // A second launch, too short for the first component: machines built, nothing carried over.
    const nlohmann::json second = ReportOf(data, "--seconds 1");
    for (const std::string& machine : {kComponentMachine, kDeviceMachine, kShelf}) {
        const nlohmann::json entry = MachineEntry(second, machine);
        ASSERT_TRUE(entry.is_object()) << machine << "\n" << second.dump(2);
        EXPECT_EQ(entry["state"], "created") << machine;
    }
    EXPECT_EQ(MachineEntry(second, kComponentMachine)["stacks"]["output"], 0);
    EXPECT_EQ(MachineEntry(second, kDeviceMachine)["stacks"]["output"], 0);
    EXPECT_EQ(MachineEntry(second, kShelf)["stacks"]["shelf"], 0);
}

TEST(ProductionChainProcessTest, TheReportListsEveryMachinesSavedLevelsAlsoInRoomsNotPlayed) {
    TempDir data;
    for (const char* set :
         {"Room1RedComponentMachine_SpeedLevel int 3", "Room1WatchMachine_StorageLevel int 2",
          "Room1CashDesk_Cashiers int 1", "Room2GamepadShelf_StorageLevel int 1"})
        RunGame("prefs --data-dir " + Quote(data.str()) + " set " + set);
    const nlohmann::json report = ReportOf(data, "--seconds 1");
    const auto levelsOf = [&](const std::string& path) {
        for (const nlohmann::json& machine : report.value("machines", nlohmann::json::array())) {
            if (machine.value("path", "") == "Level/Rooms/" + path)
                return machine.value("levels", nlohmann::json());
        }
        return nlohmann::json();
    };
    EXPECT_EQ(levelsOf("Room1/Room1RedComponentMachine"),
              nlohmann::json({{"speed", 3}, {"storage", 0}}));
    EXPECT_EQ(levelsOf("Room1/Room1WatchMachine"),
              nlohmann::json({{"speed", 0}, {"storage", 2}, {"colors", 0}}));
    EXPECT_EQ(levelsOf("Room1/Room1CashDesk"), nlohmann::json({{"cashiers", 1}}));
    EXPECT_EQ(levelsOf("Room2/Room2GamepadShelf"), nlohmann::json({{"storage", 1}}));
    EXPECT_EQ(levelsOf("Room1/Room1Bank"), nlohmann::json::object());
}

}  // namespace
}  // namespace gf::test
