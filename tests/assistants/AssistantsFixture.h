// A factory floor for the assistant and staff-board tests, loaded from a level document: a 50 × 40
// walkable floor, the machine scene's shared objects, component machines, device machines and
// shelves placed by the test, a waste basket "Basket" at (0, 0, -12) whose zone destroys what a
// carrier brings, and a staff board "Board" (its own Machine, saved counts "Board/Managers" and
// "Board/Loaders", shared levels "Board/Speed" and "Board/Power", a camera "Board/View") that
// hires from the templates "Loader" and "Manager". The walks of an assistant are recorded as the
// points where it stood after each walk.
#pragma once

#include <string>
#include <vector>

#include "assistants/ProductionAssistant.h"
#include "assistants/ShopAssistant.h"
#include "assistants/StaffTabel.h"
#include "items/AgentMover.h"
#include "production/HangerMachine.h"
#include "production/MachineFixture.h"
#include "production/PrintMachine.h"

namespace gf::test {

using machines_test::json;
using machines_test::kFrame;
using machines_test::Vec3;

// Takes the object by value, so the caller's copy keeps its own place and one description can be
// set down at several points. A position already in it is replaced.
inline json At(json object, Vec3 p) {
    object["position"] = {p.x, p.y, p.z};
    return object;
}

// The one flag `dyes` feeds both collecting fields, plain and negated, so an assistant collects
// either dyes or clothes and never both. The two start delays are equal, which leaves no spread in
// when it sets off. The speed and power tables are indexed by the board's shared levels: speed
// level 1 gives 4 and power level 1 gives 3. The power table decides the stack size in play, so
// the 5 given to "Back" is not what the tests see.
inline json AssistantTemplate(const std::string& name, const std::string& type, bool dyes) {
    return {{"name", name},
            {"components",
             {{{"type", "NavAgent"},
               {"speed", 4},
               {"radius", 0.3},
               {"acceleration", 40},
               {"stoppingDistance", 0.05},
               {"updateRotation", true}},
              {{"type", "AgentMover"}},
              {{"type", "Body"}},
              {{"type", "BoxCollider"}, {"size", {0.6, 1.7, 0.6}}, {"layer", 2}},
              {{"type", type},
               {"itemsStack", "./Back"},
               {"_waitTime", 0.5},
               {"_minMoveTime", 0.5},
               {"_dyeCollecting", dyes},
               {"_clothesCollecting", !dyes},
               {"_minStartDelay", 0.1},
               {"_maxStartDelay", 0.1},
               {"_speedByLevelValues", {2, 4, 6}},
               {"_powerByLevelValues", {2, 3, 4}}}}},
            {"children", {machines_test::Stack("Back", 5, Vec3(0, 1, -0.4))}}};
}

// A shelf selling what `printer` makes, its assistant point 2 m in front of it (+z).
inline json ShelfObject(const std::string& name, const std::string& printer, bool created) {
    // Paths starting with "./" name the shelf's own children below, while "/" starts at the scene
    // root, so the printer has to be a root object. The scale and model tables hold the same entry
    // twice; between the two storage levels only the capacity changes, from 4 to 6.
    json fields = {{"_defaultCreated", created},
                   {"_printMachine", "/" + printer},
                   {"_itemsStack", "./Stack"},
                   {"_tabel", "./Tabel"},
                   {"_takeClothesPoint", "./Take"},
                   {"_assistantPoint", "./Assistant"},
                   {"_storageLevel", "./StorageLevel"},
                   {"_storageByLevelValues", {4, 6}},
                   {"_tabelScaleByStorageLevelValues", {1, 1}},
                   {"_tabelModelsByStorageLevelValues", {"./Tabel", "./Tabel"}}};
    json children = {machines_test::Stack("Stack", 6),
                     {{"name", "Tabel"}},
                     machines_test::Point("Take", Vec3(0, 0, -2)),
                     machines_test::Point("Assistant", Vec3(0, 0, 2)),
                     machines_test::LevelObject("StorageLevel", 1)};
    return machines_test::MachineObject(name, "HangerMachine", fields, children);
}

// The parent's name goes in front of the save key, so "Managers" under "Board" is stored as
// "Board_Managers", the key that Hire() writes. Renaming the board or a count here means changing
// those keys too.
inline json SavedCount(const std::string& name, int maxValue) {
    return {{"name", name},
            {"components",
             {{{"type", "SaveableVariable"},
               {"_valueName", name},
               {"_concatParentObjectNameToSaveKey", true},
               {"_maxValue", maxValue}}}}};
}

// An object in `machines` is only placed in the scene. For the board's assistants to be given it,
// it must also be named in one of the three lists, which StartFloor() copies unchanged into the
// board's fields.
struct FloorScene {
    json machines = json::array();  // machine objects, before the board in scene order
    json dyeMachines = json::array();
    json printMachines = json::array();
    json hangers = json::array();
    // When this stays false, a test can still get a created board by saving
    // "_Machine-BoardIsCreated" before StartFloor(), or by calling CreateMachine() on
    // BoardMachine() afterwards.
    bool boardCreated = false;  // the board's machine is created by default
};

// A test first writes its saved values, then calls StartFloor(), and only then looks objects up,
// since the accessors below search the loaded world.
class AssistantsTest : public machines_test::MachineTest {
  protected:
    void StartFloor(const FloorScene& scene) {
        // The floor box is 0.2 thick and centred at y = -0.1, which puts its top at y = 0, the
        // height where the basket stands.
        json objects = {
            {{"name", "Ground"},
             {"components",
              {{{"type", "NavMeshSurface"}, {"floorLayers", 1}, {"obstacleLayers", 8}}}},
             {"children",
              {{{"name", "Floor"},
                {"position", {0, -0.1, 0}},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {50, 0.2, 40}}, {"layer", 0}}}}}}}},
            {{"name", "Basket"},
             {"position", {0, 0, -12}},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}, {"layer", 4}},
               {{"type", "DestroyItemsArea"},
                {"_extractItemCollDown", 0.1},
                {"_destroyItemPoint", "."},
                {"_moveItemDuration", 0.1}}}}}};
        for (const json& machine : scene.machines)
            objects.push_back(machine);
        // The view starts inactive, so a test that finds it active knows the board switched it on.
        // The maximum of 2 for speed and power matches the last index of the three-entry tables in
        // AssistantTemplate(); raising it needs longer tables.
        json board = machines_test::MachineObject("Board", "Machine",
                                                  {{"_defaultCreated", scene.boardCreated}},
                                                  {machines_test::Point("Spawn", Vec3(0, 0, 12)),
                                                   {{"name", "View"}, {"active", false}},
                                                   SavedCount("Managers", 5),
                                                   SavedCount("Loaders", 5),
                                                   SavedCount("Speed", 2),
                                                   SavedCount("Power", 2)});
        // The board component sits on the same object as its machine, hence "." for _staffMachine.
        // The two prefab names must equal the template keys given to Load() below.
        board["components"].push_back({{"type", "StaffTabel"},
                                       {"_staffMachine", "."},
                                       {"_cameraObject", "./View"},
                                       {"_initViewDuration", 2},
                                       {"_spawnPoint", "./Spawn"},
                                       {"_productionAssistantPrefab", "Loader"},
                                       {"_shopAssistantPrefab", "Manager"},
                                       {"_dyeMachines", scene.dyeMachines},
                                       {"_printMachines", scene.printMachines},
                                       {"_hangers", scene.hangers},
                                       {"_basketPosition", "/Basket"},
                                       {"_managersCount", "./Managers"},
                                       {"_loadersCount", "./Loaders"},
                                       {"_dronesSpeed", "./Speed"},
                                       {"_dronesPower", "./Power"}});
        objects.push_back(board);

        // Values a test saved beforehand outlive this restart, which is why Hire() can be called
        // ahead of StartFloor().
        RestartWorld();
        // The shared objects go in ahead of the floor, machines and board, so they come first in
        // scene order. MakeDevice() depends on the clothes factory among them.
        json all = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
                    machines_test::MaterialsObject(),
                    machines_test::DyeFactoryObject(),
                    machines_test::ClothesFactoryObject()};
        for (json& o : objects)
            all.push_back(std::move(o));
        Load({{"templates",
               {{"Dye", machines_test::DyeTemplate()},
                {"Device", machines_test::DeviceTemplate()},
                {"Loader", AssistantTemplate("Loader", "ProductionAssistant", true)},
                {"Manager", AssistantTemplate("Manager", "ShopAssistant", false)}}},
              {"objects", all}});
        // A machine restored as created announces itself in this first frame, so the board's wait
        // before hiring is already running when StartFloor() returns.
        Frames(1);
    }

    StaffTabel& Board() const { return Get<StaffTabel>("Board"); }
    Machine& BoardMachine() const { return Get<Machine>("Board"); }
    // Serves the two counts as well as the two levels: "Managers", "Loaders", "Speed" or "Power".
    SaveableVariable& Level(const std::string& name) const {
        return Get<SaveableVariable>("Board/" + name);
    }

    // Looks only at direct children of the spawn point, where the board puts those it hires, and
    // leaves out destroyed ones. Asking for the base type Assistant returns both kinds together.
    template <class T>
    std::vector<T*> Hired() const {
        std::vector<T*> found;
        platform::GameObject* spawn = world.Find("Board/Spawn");
        for (std::size_t i = 0; i < spawn->childCount(); ++i) {
            if (T* a = spawn->child(i).GetComponent<T>(); a != nullptr && !a->destroyed())
                found.push_back(a);
        }
        return found;
    }

    // Hires `loaders` production and `managers` shop assistants through a board bought at start.
    void Hire(int managers, int loaders) {
        // Managers come first: Hire(2, 3) saves two shop and three production assistants. This
        // only writes the counts; nobody appears until a floor is started and its board exists.
        saved.SetInt("Board_Managers", managers);
        saved.SetInt("Board_Loaders", loaders);
    }

    // The points where `assistant` stood after each of its walks in the next `seconds`.
    std::vector<Vec3> Stops(const Assistant& assistant, float seconds) {
        std::vector<Vec3> stops;
        // Starting from the present state means that a walk already under way counts when it ends.
        AssistantState last = assistant.State();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.Step(kFrame);
            // States are compared once a frame, so only a change from MOVE straight to WAIT
            // between two frames is recorded, with the position after that step.
            if (last == AssistantState::MOVE && assistant.State() == AssistantState::WAIT)
                stops.push_back(assistant.transform().position());
            last = assistant.State();
        }
        return stops;
    }

    // A device made by the factory, as the game makes them.
    CollectableItem* MakeDevice(ClothesType type) {
        // The colour list has a single entry, one RED. The factory instance comes from the loaded
        // scene, so StartFloor() must have run.
        Clothes* device = ClothesFactory::Instance()->Create(
            type, std::make_shared<const std::vector<ColorType>>(1, ColorType::RED), Vec3(0.0f),
            platform::IdentityQuat());
        return device->gameObject().GetComponent<CollectableItem>();
    }

    Vec3 PointOf(const std::string& path) const { return world.Find(path)->transform().position(); }
};

// Points compared on the floor, within half a metre.
inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected) {
    // Height is dropped, then the straight distance is measured, not each axis alone: 0.3 off in
    // both x and z is about 0.42 and passes, while 0.4 off in both is about 0.57 and fails.
    const Vec3 d(actual.x - expected.x, 0, actual.z - expected.z);
    if (glm::length(d) < 0.5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.z << ") is not near ("
                                         << expected.x << ", " << expected.z << ")";
}

}  // namespace gf::test
