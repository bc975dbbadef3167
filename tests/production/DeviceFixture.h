// Small scenes for the production tests: a device factory with its 25 colour materials and a
// device template (loaded from a level document, as the game loads it), carriers that walk in and
// out of trigger zones, and hand-made items.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Cat.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/IItemCollector.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "production/ClothesFactory.h"

namespace gf::test {

using nlohmann::json;
using platform::Vec3;

// Game time of one step; Frames() and Seconds() both advance the world by it.
constexpr float kFrame = 1.0f / 60.0f;

// A carrier for the zones: an ItemsStack on its back behind IItemCollector, on a moving body.
class TestCarrier : public platform::Component, public IItemCollector {
  public:
    // Not owned, and used unchecked by the methods below; MakeCarrier() sets it to the ItemsStack
    // on the same object.
    ItemsStack* stack = nullptr;
    // Plain switches that a test can flip to make the carrier report that it does not collect dyes
    // or clothes. They do not affect adding or extracting, which go straight to the stack.
    bool dyeCollecting = true;
    bool clothesCollecting = true;

    bool ClothesCollecting() const override { return clothesCollecting; }
    bool DyeCollecting() const override { return dyeCollecting; }
    bool CanAddItem() const override { return !stack->IsFool(); }
    void AddItem(CollectableItem* item) override { stack->AddItem(item); }
    bool TryExtractItem(CollectableItem*& outItem) override { return stack->TryExtract(outItem); }
    // The type of the out pointer and the filters passed along pick the stack's TryExtract
    // overload, so the stack alone decides what is handed over.
    bool TryExtractDye(Dye*& outDye, ColorType color) override {
        return stack->TryExtract(outDye, color);
    }
    bool TryExtractClothes(Clothes*& outClothes, ClothesType type,
                           const std::vector<ColorType>& colors) override {
        return stack->TryExtract(outClothes, type, colors);
    }
    bool TryExtractClothes(Clothes*& outClothes, ClothesType type) override {
        return stack->TryExtract(outClothes, type);
    }
};

// Moves the colours into a shared constant list, the form in which MakeDevice() hands them to the
// factory.
inline ColorList Colors(std::vector<ColorType> colors) {
    return std::make_shared<const std::vector<ColorType>>(std::move(colors));
}

// The 25 pair materials "Materials/M0" … "Materials/M24" and a "Materials/Plain" one.
inline json MaterialsObject() {
    json children = json::array();
    for (int i = 0; i < 25; ++i) {
        // A grey from 0 for M0 to 1 for M24, with M12 at 0.5, so no two pair materials have the
        // same colour.
        const float v = static_cast<float>(i) / 24.0f;
        // The extra braces matter: nlohmann reads a list of string-keyed pairs as an object, and
        // the pair of braces around it keeps "components" an array holding that one object.
        children.push_back({{"name", Cat("M", std::to_string(i))},
                            {"components", {{{"type", "Material"}, {"color", {v, v, v, 1}}}}}});
    }
    children.push_back({{"name", "Plain"}, {"components", {{{"type", "Material"}}}}});
    return {{"name", "Materials"}, {"children", children}};
}

// Entry i names the material M<i>, so the count and names must match MaterialsObject(), and
// PairMaterial(i) finds the factory's material number i.
inline json MaterialPaths() {
    json paths = json::array();
    for (int i = 0; i < 25; ++i)
        paths.push_back("/Materials/M" + std::to_string(i));
    return paths;
}

// A device item: a model per kind (only WATCH shown), a renderer with three slots of which the
// first and the last wear the colours, and a pile height per kind.
inline json DeviceTemplate() {
    // "." refers to the device's own object and "./WATCH" to its child. The lists of models and
    // sizes run in the same order, so WATCH goes with 0.1 and CAMERA with 0.5, and the three flags
    // of _changeMatIndexes match the three material slots.
    return json::parse(R"({
      "name": "Device",
      "components": [
        { "type": "Clothes" }, { "type": "CollectableItem" },
        { "type": "MeshRenderer", "mesh": "Model", "model": "device",
          "materials": ["/Materials/Plain", "/Materials/Plain", "/Materials/Plain"] },
        { "type": "ClothesModel", "_clothesItem": ".", "_renderer": ".",
          "_changeMatIndexes": [true, false, true] },
        { "type": "DeviceModelViewer", "_clothesItem": ".", "_item": ".",
          "_iconsObjects": ["./WATCH", "./GAMEPAD", "./HEADPHONES", "./SMARTPHONES", "./CAMERA"],
          "_itemSizeByType": [0.1, 0.2, 0.3, 0.4, 0.5] }
      ],
      "children": [ { "name": "WATCH" }, { "name": "GAMEPAD", "active": false },
        { "name": "HEADPHONES", "active": false }, { "name": "SMARTPHONES", "active": false },
        { "name": "CAMERA", "active": false } ]
    })");
}

// "Device" must be the key under which LoadFactoryScene() stores the template, and the material
// paths need the objects of MaterialsObject() in the same level.
inline json FactoryObject(const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "ClothesFactory"},
               {"_clothesPrefab", "Device"},
               {"_materials", MaterialPaths()}}}}};
}

class DeviceSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The factory is reached through a static Instance(), so one left behind by another test
        // could be used here in place of this world's own.
        ASSERT_EQ(ClothesFactory::Instance(), nullptr) << "an earlier test left its factory";
    }

    void Load(const json& level) {
        // The failed assertion below ends only this helper: GoogleTest marks the test as failed,
        // but the calling code carries on.
        const platform::Status status = platform::LevelLoader::LoadJson(world, level, "test.json");
        ASSERT_TRUE(status.ok()) << status.message();
    }
    // Materials, the device template and one factory, plus `objects`.
    void LoadFactoryScene(json objects = json::array()) {
        // Both inserts go to the front, so the second ends up first: materials, factory, then the
        // test's own objects. The array is taken by value, which leaves the caller's untouched.
        objects.insert(objects.begin(), FactoryObject("Factory"));
        objects.insert(objects.begin(), MaterialsObject());
        Load({{"templates", {{"Device", DeviceTemplate()}}}, {"objects", objects}});
    }
    // Needs LoadFactoryScene() to have run, since the object found is used unchecked.
    const platform::Material* PairMaterial(int index) const {
        return world.Find("Materials/M" + std::to_string(index))
            ->GetComponent<platform::Material>();
    }
    const platform::Material* Plain() const {
        return world.Find("Materials/Plain")->GetComponent<platform::Material>();
    }

    // Goes through the factory, so a scene with one must be loaded first.
    Clothes& MakeDevice(ClothesType type, std::vector<ColorType> colors, Vec3 at = Vec3(0.0f)) {
        return *ClothesFactory::Instance()->Create(type, Colors(std::move(colors)), at,
                                                   platform::IdentityQuat());
    }
    // Built by hand without the factory, so it works in a world with no level loaded. The Dye sits
    // on the same object as the item returned.
    CollectableItem& MakeComponent(ColorType color, const std::string& name = "Component") {
        platform::GameObject* o = world.CreateObject(name);
        auto* item = o->AddComponent<CollectableItem>();
        item->SetSize(0.2f);
        o->AddComponent<Dye>()->ChangeColor(color);
        return *item;
    }

    // A carrier on a 1 m box body, standing at `at`.
    TestCarrier& MakeCarrier(const std::string& name, Vec3 at, int capacity) {
        platform::GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<platform::Body>();
        o->AddComponent<platform::BoxCollider>();
        auto* stack = o->AddComponent<ItemsStack>();
        stack->SetStackSize(capacity);
        auto* carrier = o->AddComponent<TestCarrier>();
        // Links the carrier to its pile before anyone can call it, as its methods rely on the
        // pointer.
        carrier->stack = stack;
        return *carrier;
    }
    // Puts the carrier there in one jump and runs no frame itself; the world has to be stepped
    // afterwards for zones to respond.
    static void MoveTo(TestCarrier& carrier, Vec3 at) { carrier.transform().SetPosition(at); }
    // When each change of `carrier`'s pile happened (game time).
    std::vector<double>& Watch(TestCarrier& carrier) {
        // The callback keeps a reference to this element. Adding to the end of a deque leaves
        // references to its elements valid, so a test can watch several carriers; a vector could
        // move them.
        std::vector<double>& times = _times.emplace_back();
        carrier.stack->ChangeItemsCountEvent.Subscribe(
            [this, &times] { times.push_back(world.time().time()); });
        return times;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    // Adding a half rounds to the nearest whole frame: 0.1 s is 6 frames even if the division
    // gives slightly less than 6, which the cast alone would cut to 5.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    platform::World world;

  private:
    std::deque<std::vector<double>> _times;
};

}  // namespace gf::test
