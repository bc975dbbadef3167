// A shop-floor scene for the shelf tests: the GameVariables, the device factory, one device
// machine ("Printer", two boards, created at start-up) and its shelf ("Shelf", storage levels
// with capacities 4, 6, 8 and board scales 1, 1.5, 2) with the shelf's transfer zone under its
// body, and every shelf viewer on an object of its own: "Row" (HangerViewer), "Manikin",
// "Ghosts" (HologramPreviewViewer, 8 ghosts), "Turntable" (DevicePreview) and "Icon" (GoodsIcon).
#pragma once

#include <string>
#include <vector>

#include "Cat.h"
#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "platform/render/MeshRenderer.h"
#include "production/ClothesPreview.h"
#include "production/DeviceFixture.h"
#include "production/HangerMachine.h"
#include "production/HangerViewer.h"
#include "production/PrintMachine.h"

namespace gf::test {

// Builds a shop floor as JSON and gives the tests typed access to it once loaded. Small builders
// return fragments for models, levels, stacks and boards; the printer, shelf and viewer builders
// join them, and LoadShelfScene assembles and loads the level. Components find each other by the
// paths written here, so an object's name and the paths that mention it must change together. The
// kind order is shared too: viewers given four models get the first four names, which leaves
// CAMERA without a model there.
inline const std::vector<std::string> kKinds = {"WATCH", "GAMEPAD", "HEADPHONES", "SMARTPHONES",
                                                "CAMERA"};

// Children named after the kinds (the first `count` of them), each a model with one colour slot
// taken by a Colorizer; only the first is shown.
inline json KindModels(std::size_t count) {
    // An explicit array keeps the result an array when count is 0. The count must not exceed the
    // five names, because the index is not checked.
    json models = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        // Only index 0 starts active, so an untouched viewer shows WATCH. Slot 0, the one the
        // Colorizer is given, is also the slot ShownMaterial reads.
        models.push_back(
            {{"name", kKinds[i]},
             {"active", i == 0},
             {"components",
              {{{"type", "MeshRenderer"}, {"materials", {"/Materials/Plain"}}},
               {{"type", "Colorizer"}, {"_renderer", "."}, {"_changedMaterialsNumber", {0}}}}}});
    }
    return models;
}

// The prefix is joined as it stands, so it must end in a slash: "./Platform/" gives
// "./Platform/WATCH". Use the same count as for KindModels, so that each path has a child to point
// at.
inline json KindPaths(const std::string& under, std::size_t count) {
    json paths = json::array();
    for (std::size_t i = 0; i < count; ++i)
        paths.push_back(under + kKinds[i]);
    return paths;
}

// Registered under the name "Preview", which the row's _clothesPreviewPrefab refers to. It stops
// at four models, and the tests for a kind without a model depend on that.
inline json PreviewTemplate() {
    return {{"name", "Preview"},
            {"components", {{{"type", "ClothesPreview"}, {"_modelsVariants", KindPaths("./", 4)}}}},
            {"children", KindModels(4)}};
}

// A ghost: a device item of its own, not made by the factory.
inline json Ghost(int i) {
    json ghost = DeviceTemplate();
    // The name has to match the "./G" paths built in ViewerObjects: Ghost(3) is "G3", at x = 3.
    ghost["name"] = Cat("G", std::to_string(i));
    ghost["position"] = {i, 0, 2};
    return ghost;
}

// The name serves as both object name and _valueName. Printer and Shelf each have a
// "StorageLevel", so the value name alone would not tell the two apart. A maxValue of 2 fits the
// three-entry tables, for levels 0 to 2.
inline json Level(const std::string& name, int maxValue) {
    return {{"name", name},
            {"components",
             {{{"type", "SaveableVariable"},
               {"_valueName", name},
               {"_concatParentObjectNameToSaveKey", true},
               {"_maxValue", maxValue}}}}};
}

// The size is only a starting value: the shelf's stack is declared with 6 but reads 4 after
// start-up, the capacity at storage level 0.
inline json StackObject(const std::string& name, int size) {
    return {{"name", name}, {"components", {{{"type", "ItemsStack"}, {"_stackSize", size}}}}};
}

// The stack and the resource share one object, hence the "." path.
inline json Board(const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "ItemsStack"}, {"_stackSize", 10}},
              {{"type", "DyeResource"}, {"_resourceStack", "."}}}}};
}

// Tests fill this with designated initializers, which must follow the declaration order, so
// reordering the fields breaks those calls.
struct ShelfScene {
    // Takes a name from kKinds; the printer gets it as its default kind and the shelf reads it
    // from there.
    std::string kind = "GAMEPAD";
    // When false, the shelf's Colors() stays null until a test calls CreateMachine on the printer.
    bool printerCreated = true;
    bool shelfCreated = true;
    // Passed on as _hideWhenHangerNotEmpty. With true, the platform is hidden once a take leaves
    // the shelf empty and shown again on the next add; with false, the count has no effect on it.
    bool hideTurntableWhenEmpty = true;
};

inline json PrinterObject(const ShelfScene& scene) {
    // One default colour is given for two boards; the tests read it back as the pair RED, NONE.
    json printer = {{"type", "PrintMachine"},
                    {"_blank", "./Blank"},
                    {"_body", "./Body"},
                    {"_defaultCreated", scene.printerCreated},
                    {"_defaultClothesType", scene.kind},
                    {"_defaultColors", {"RED"}},
                    {"_spawnPoint", "./Spawn"},
                    {"_despawnPoint", "./Spawn"},
                    {"_goToStackPoint", "./Spawn"},
                    {"_dyeResourcesBoards", {"./Board0", "./Board1"}},
                    {"_createdItemsStack", "./Output"},
                    {"_processingItemsStack", "./Processing"},
                    {"_productionAssistantPoint", "./Spawn"},
                    {"_shopAssistantPoint", "./Spawn"},
                    {"_colorsLevel", "./ColorsLevel"},
                    {"_speedLevel", "./SpeedLevel"},
                    {"_creatingCooldownBySpeedLevelValues", {1, 1, 1}},
                    {"_storageLevel", "./StorageLevel"},
                    {"_storageByLevelValues", {6, 6, 6}}};
    return {{"name", "Printer"},
            {"position", {0, 0, -20}},
            {"components", {printer}},
            {"children",
             {{{"name", "Blank"}},
              {{"name", "Body"}},
              {{"name", "Spawn"}},
              Board("Board0"),
              Board("Board1"),
              StackObject("Output", 6),
              StackObject("Processing", 1),
              Level("ColorsLevel", 2),
              Level("SpeedLevel", 2),
              Level("StorageLevel", 2)}}};
}

// The three tables are read by storage level, so they need equal lengths: level 1 means 6 places,
// scale 1.5 and Stand1. The printer is named twice, as the previous machine and as the print
// machine, so creating it opens the shelf as well as supplying kind and colours.
inline json ShelfObject(const ShelfScene& scene) {
    json shelf = {{"type", "HangerMachine"},
                  {"_blank", "./Blank"},
                  {"_body", "./Body"},
                  {"_defaultCreated", scene.shelfCreated},
                  {"_optionalPreviousMachine", "/Printer"},
                  {"_printMachine", "/Printer"},
                  {"_itemsStack", "./Stack"},
                  {"_tabel", "./Tabel"},
                  {"_takeClothesPoint", "./Take"},
                  {"_assistantPoint", "./Assistant"},
                  {"_storageLevel", "./StorageLevel"},
                  {"_storageByLevelValues", {4, 6, 8}},
                  {"_tabelScaleByStorageLevelValues", {1, 1.5, 2}},
                  {"_tabelModelsByStorageLevelValues",
                   {"./Tabel/Stand0", "./Tabel/Stand1", "./Tabel/Stand2"}}};
    // The zone sits two levels below the shelf, so it names the shelf by its absolute path.
    json zone = {{"name", "Zone"},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
                   {{"type", "ExtractClothesItemArea"},
                    {"_hanger", "/Shelf"},
                    {"_extractItemCollDown", 0.2}}}}};
    // At x = 10 the shelf's zone spans 9 to 11, clear of carriers parked at x = 20.
    return {{"name", "Shelf"},
            {"position", {10, 0, 0}},
            {"components", {shelf}},
            {"children",
             {{{"name", "Blank"}},
              {{"name", "Body"}, {"children", {zone}}},
              StackObject("Stack", 6),
              {{"name", "Tabel"},
               {"children", {{{"name", "Stand0"}}, {{"name", "Stand1"}}, {{"name", "Stand2"}}}}},
              {{"name", "Take"}, {"position", {0, 0, 3}}},
              {{"name", "Assistant"}, {"position", {0, 0, -3}}},
              Level("StorageLevel", 2)}}};
}

inline json ViewerObjects(const ShelfScene& scene) {
    json ghosts = json::array();
    json ghostPaths = json::array();
    // Eight ghosts cover the largest capacity. Objects and paths grow in the same pass, so ghost i
    // stands for place i.
    for (int i = 0; i < 8; ++i) {
        ghosts.push_back(Ghost(i));
        ghostPaths.push_back("./G" + std::to_string(i));
    }
    // P1 and P2 are 10 apart, which puts six places 2 apart. The row and the manikin have four
    // models, the turntable and the icon five. The icon watches the printer, not the shelf.
    return {
        {{"name", "Row"},
         {"components",
          {{{"type", "HangerViewer"},
            {"_hanger", "/Shelf"},
            {"_clothesPreviewPrefab", "Preview"},
            {"_pos1", "./P1"},
            {"_pos2", "./P2"}}}},
         {"children",
          {{{"name", "P1"}, {"position", {0, 1, 0}}}, {{"name", "P2"}, {"position", {10, 1, 0}}}}}},
        {{"name", "Manikin"},
         {"components",
          {{{"type", "ManikinViewer"},
            {"_hanger", "/Shelf"},
            {"_bodyVariants", KindPaths("./", 4)}}}},
         {"children", KindModels(4)}},
        {{"name", "Ghosts"},
         {"components",
          {{{"type", "HologramPreviewViewer"},
            {"_machine", "/Shelf"},
            {"_clothesPreviews", ghostPaths}}}},
         {"children", ghosts}},
        {{"name", "Turntable"},
         {"components",
          {{{"type", "DevicePreview"},
            {"_machine", "/Shelf"},
            {"_previewModels", KindPaths("./Platform/", 5)},
            {"_rotatedPlatform", "./Platform"},
            {"_rotationSpeed", 90},
            {"_hideWhenHangerNotEmpty", scene.hideTurntableWhenEmpty}}}},
         {"children", {{{"name", "Platform"}, {"children", KindModels(5)}}}}},
        {{"name", "Icon"},
         {"components",
          {{{"type", "GoodsIcon"},
            {"_machine", "/Printer"},
            {"_iconsObjects", KindPaths("./", 5)}}}},
         {"children", KindModels(5)}}};
}

class ShelfSceneTest : public DeviceSceneTest {
  protected:
    void SetUp() override {
        DeviceSceneTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a leftover instance.
        ASSERT_EQ(GameVariables::Instance(), nullptr) << "an earlier test left its GameVariables";
    }

    void LoadShelfScene(const ShelfScene& scene = {}) {
        json objects = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
                        PrinterObject(scene),
                        ShelfObject(scene)};
        // The temporary array lives until the loop ends, so its elements can be moved out.
        for (json& viewer : ViewerObjects(scene))
            objects.push_back(std::move(viewer));
        json level = {{"templates", {{"Device", DeviceTemplate()}, {"Preview", PreviewTemplate()}}},
                      {"objects", objects}};
        // Both inserts go to the front, so the later one ends up first: materials, factory,
        // GameVariables, printer, shelf, viewers.
        level["objects"].insert(level["objects"].begin(), FactoryObject("Factory"));
        level["objects"].insert(level["objects"].begin(), MaterialsObject());
        Load(level);
        Frames(1);  // start-up: machines load and create, viewers start
    }

    // This and the accessors below search by name on each call and dereference the result
    // unchecked, so the scene must be loaded first.
    HangerMachine& Shelf() const { return *world.Find("Shelf")->GetComponent<HangerMachine>(); }
    PrintMachine& Printer() const { return *world.Find("Printer")->GetComponent<PrintMachine>(); }
    SaveableVariable& ShelfStorage() const {
        return *world.Find("Shelf/StorageLevel")->GetComponent<SaveableVariable>();
    }
    // Takes parents into account, unlike ShownKind, which looks only at the model's own flag and
    // so also works on a hidden ghost or preview.
    bool Shown(const std::string& path) const { return world.Find(path)->activeInHierarchy(); }
    // The kind whose model is shown among the kind-named children of `path`, or "" if none
    // or several are.
    std::string ShownKind(const platform::GameObject& object) const {
        std::string shown;
        for (const std::string& kind : kKinds) {
            const platform::GameObject* model = object.FindChild(kind);
            // A second active model turns the result into "several", which equals no kind, so a
            // comparison with a kind fails. Missing children are skipped, which lets viewers with
            // four models use the same loop.
            if (model != nullptr && model->activeSelf())
                shown = shown.empty() ? kind : "several";
        }
        return shown;
    }
    std::string ShownKind(const std::string& path) const { return ShownKind(*world.Find(path)); }
    // The material of the shown model's colour slot.
    const platform::Material* ShownMaterial(const platform::GameObject& object) const {
        // Needs exactly one shown model, because the child found by that name is used unchecked.
        const platform::GameObject* model = object.FindChild(ShownKind(object));
        return model->GetComponent<platform::MeshRenderer>()->material(0);
    }
    // Makes a device of the shelf's current kind and adds it directly, without the zone's checks.
    // On a full shelf the device is still made and returned but not added.
    Clothes& PutDevice(std::vector<ColorType> colors = {ColorType::RED, ColorType::NONE}) {
        Clothes& device = MakeDevice(Shelf().ClothesType(), std::move(colors));
        Shelf().AddClothes(device);
        return device;
    }
};

}  // namespace gf::test
