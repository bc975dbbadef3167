// Small scenes for the machine tests, loaded from level documents as the game loads them: the
// GameVariables, colour materials, the component and device factories with their item templates,
// and machines built from a few lines each. The preferences live in a store the test keeps, so a
// new world on the same store is a restarted game.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "production/ClothesFactory.h"
#include "production/DyeFactory.h"
#include "production/Machine.h"

namespace gf::machines_test {

using nlohmann::json;
using platform::Vec3;

using test::kFrame;
using test::SharedPrefs;
inline const std::vector<std::string> kColorNames = {"NONE", "RED", "GREEN", "BLUE", "ORANGE"};

// "/Materials/RED" and the like, one per colour, and a "/Materials/Plain".
inline json MaterialsObject() {
    json children = json::array();
    for (const std::string& name : kColorNames)
        children.push_back({{"name", name}, {"components", {{{"type", "Material"}}}}});
    children.push_back({{"name", "Plain"}, {"components", {{{"type", "Material"}}}}});
    return {{"name", "Materials"}, {"children", children}};
}

inline json ColorMaterialPaths() {
    json paths = json::array();
    for (const std::string& name : kColorNames)
        paths.push_back("/Materials/" + name);
    return paths;
}

// A container model on `name`: a renderer in the plain material and an inner "Fill" scaled from
// (1, 0, 1) to (1, 1, 1), eased linearly.
inline json DyeModelComponents(const std::string& fillPath = "./Fill") {
    return {{{"type", "MeshRenderer"}, {"materials", {"/Materials/Plain"}}},
            {{"type", "DyeModel"},
             {"_fillModel", fillPath},
             {"_renderer", "."},
             {"_minScale", {1, 0, 1}},
             {"_maxScale", {1, 1, 1}},
             {"_scaleCurve", "linear"},
             {"_materialVariants", ColorMaterialPaths()}}};
}

inline json DyeTemplate() {
    json components = DyeModelComponents();
    components.push_back({{"type", "CollectableItem"}, {"_size", 0.3}});
    components.push_back({{"type", "Dye"}});
    components.push_back({{"type", "DyeViewer"}, {"_dye", "."}, {"_dyeModel", "."}});
    return {{"name", "Dye"}, {"components", components}, {"children", {{{"name", "Fill"}}}}};
}

inline json DeviceTemplate() {
    return {{"name", "Device"},
            {"components", {{{"type", "CollectableItem"}, {"_size", 0.5}}, {{"type", "Clothes"}}}}};
}

inline json DyeFactoryObject(const std::string& name = "DyeFactory") {
    return {{"name", name}, {"components", {{{"type", "DyeFactory"}, {"_dyePrefab", "Dye"}}}}};
}

inline json ClothesFactoryObject(const std::string& name = "ClothesFactory") {
    return {{"name", name},
            {"components", {{{"type", "ClothesFactory"}, {"_clothesPrefab", "Device"}}}}};
}

// A saved level under the machine, keyed by the machine's name ("DyeRed_SpeedLevel").
inline json LevelObject(const std::string& name, int maxValue) {
    return {{"name", name},
            {"components",
             {{{"type", "SaveableVariable"},
               {"_valueName", name},
               {"_concatParentObjectNameToSaveKey", true},
               {"_maxValue", maxValue}}}}};
}

inline json Stack(const std::string& name, int size, Vec3 at = Vec3(0.0f)) {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "ItemsStack"}, {"_stackSize", size}}}}};
}

inline json Point(const std::string& name, Vec3 at) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}};
}

// A machine object: its component of `type` with `fields` (blank and body filled in), a "Blank"
// and a "Body" (both shown, as a designer may leave them), `bodyChildren` and `children`.
inline json MachineObject(const std::string& name, const std::string& type,
                          json fields = json::object(), json children = json::array(),
                          json bodyChildren = json::array()) {
    fields["type"] = type;
    fields["_blank"] = "./Blank";
    fields["_body"] = "./Body";
    children.push_back({{"name", "Blank"}});
    children.push_back({{"name", "Body"}, {"children", bodyChildren}});
    return {{"name", name}, {"components", {fields}}, {"children", children}};
}

// A component machine of `color`: cooldowns 2, 1 and 0.5 s and output capacities 3, 5 and 8 by
// level, its output "Output", spawn point "Spawn" and the levels "SpeedLevel" and "StorageLevel".
inline json DyeMachineObject(const std::string& name, const std::string& color,
                             json fields = json::object(), json bodyChildren = json::array()) {
    fields["_color"] = color;
    fields["_spawnPoint"] = "./Spawn";
    fields["createdItemsStack"] = "./Output";
    fields["_assistantPoint"] = "./Assistant";
    fields["_speedLevel"] = "./SpeedLevel";
    fields["_creatingCooldownBySpeedLevelValues"] = {2.0, 1.0, 0.5};
    fields["_storageLevel"] = "./StorageLevel";
    fields["_storageByLevelValues"] = {3, 5, 8};
    json children = {Point("Spawn", Vec3(0, 1, 0)), Stack("Output", 10, Vec3(0, 0, 2)),
                     Point("Assistant", Vec3(0, 0, 3)), LevelObject("SpeedLevel", 2),
                     LevelObject("StorageLevel", 2)};
    return MachineObject(name, "DyeMachine", fields, children, bodyChildren);
}

// A device machine making `type` in `color` (and from colours level 1 in `second` too, unless it
// is NONE): cooldowns 2 and 1 s and capacities 4 and 6 (output
// and first board) by level; two boards "Body/Board0" and "Body/Board1" of capacity 10, each with a
// gauge "Gauge"; an arm "Body/Arm"; the output "Output" and the processing stack "Processing".
// Devices appear at (0, 1, 0) and travel to (0, 1, 2); components vanish at (0, 1, -2).
inline json PrintMachineObject(const std::string& name, const std::string& type,
                               const std::string& color, json fields = json::object(),
                               const std::string& second = "NONE") {
    fields["_defaultClothesType"] = type;
    fields["_defaultColors"] = {color, second};
    fields["_spawnPoint"] = "./Spawn";
    fields["_despawnPoint"] = "./Despawn";
    fields["_goToStackPoint"] = "./ToStack";
    fields["_dyeResourcesBoards"] = {"./Body/Board0", "./Body/Board1"};
    fields["_createdItemsStack"] = "./Output";
    fields["_processingItemsStack"] = "./Processing";
    fields["_productionAssistantPoint"] = "./ProductionAssistant";
    fields["_shopAssistantPoint"] = "./ShopAssistant";
    fields["_colorsLevel"] = "./ColorsLevel";
    fields["_speedLevel"] = "./SpeedLevel";
    fields["_creatingCooldownBySpeedLevelValues"] = {2.0, 1.0};
    fields["_storageLevel"] = "./StorageLevel";
    fields["_storageByLevelValues"] = {4, 6};
    json children = {
        Point("Spawn", Vec3(0, 1, 0)),          Point("Despawn", Vec3(0, 1, -2)),
        Point("ToStack", Vec3(0, 1, 2)),        Stack("Output", 10, Vec3(0, 0, 2)),
        Stack("Processing", 2, Vec3(0, 1, -1)), Point("ProductionAssistant", Vec3(-3, 0, 0)),
        Point("ShopAssistant", Vec3(3, 0, 0)),  LevelObject("ColorsLevel", 2),
        LevelObject("SpeedLevel", 1),           LevelObject("StorageLevel", 1)};
    json body = json::array();
    for (int i = 0; i < 2; ++i) {
        json gauge = DyeModelComponents();
        gauge.push_back({{"type", "DyeResourceCountViewer"}, {"_res", ".."}, {"_dyeModel", "."}});
        body.push_back(
            {{"name", "Board" + std::to_string(i)},
             {"components",
              {{{"type", "ItemsStack"}, {"_stackSize", 10}},
               {{"type", "DyeResource"}, {"_resourceStack", "."}}}},
             {"children",
              {{{"name", "Gauge"}, {"components", gauge}, {"children", {{{"name", "Fill"}}}}}}}});
    }
    body.push_back(
        {{"name", "Arm"},
         {"components",
          {{{"type", "Animator"}},
           {{"type", "ManipulatorSpeedChanger"}, {"_machine", "~"}, {"_animator", "."}}}}});
    return MachineObject(name, "PrintMachine", fields, children, body);
}

class MachineTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_EQ(DyeFactory::Instance(), nullptr) << "an earlier test left its factory";
    }

    // A new game on the kept store: the shared objects, then `objects` in this order (which is the
    // order in which they start up).
    void StartGame(json objects) {
        RestartWorld();
        json all = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
                    MaterialsObject(),
                    DyeFactoryObject(),
                    ClothesFactoryObject()};
        for (json& o : objects)
            all.push_back(std::move(o));
        Load({{"templates", {{"Dye", DyeTemplate()}, {"Device", DeviceTemplate()}}},
              {"objects", all}});
    }

    const platform::Material* ColorMaterial(ColorType color) const {
        return &Get<platform::Material>("Materials/" + kColorNames[ColorIndex(color)]);
    }

    // The stored integer, or -1 when the key is missing.
    int StoredInt(const std::string& key) const { return saved.GetInt(key, -1); }

    // A component made by the factory, as the game makes them.
    CollectableItem& MakeComponent(ColorType color, Vec3 at = Vec3(0.0f)) {
        Dye* dye = DyeFactory::RequireInstance().Create(color, at, platform::IdentityQuat());
        return *dye->gameObject().GetComponent<CollectableItem>();
    }

    // Counts the raises of a machine event.
    static int& Count(platform::Event<Machine&>& event, int& counter) {
        event.Subscribe([&counter](Machine&) { ++counter; });
        return counter;
    }
};

}  // namespace gf::machines_test
