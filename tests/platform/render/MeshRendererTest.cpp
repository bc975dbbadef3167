// Renderers and materials as level files describe them, and how game code swaps materials.
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Loads one small level into a fresh World for each test and looks its objects up by path.
// Materials are components on objects of their own, and a renderer's slots point at them, so the
// tests compare addresses and not colours. The crate has a null slot between two filled ones and
// the phone lists no materials, which covers both kinds of absence.
constexpr const char* kMeshLevel = R"({
  "objects": [
    { "name": "Materials", "children": [
      { "name": "Red", "components": [{ "type": "Material", "color": [1, 0, 0, 1] }] },
      { "name": "RedGreen", "components": [{ "type": "Material", "color": [1, 0, 0, 1],
          "secondColor": [0, 1, 0, 1], "hasSecondColor": true }] } ] },
    { "name": "Crate", "components": [{ "type": "MeshRenderer", "mesh": "Capsule",
        "materials": ["/Materials/Red", null, "/Materials/RedGreen"] }] },
    { "name": "Phone", "components": [{ "type": "MeshRenderer", "mesh": "Model",
        "model": "phone" }] }
  ]
})";

class MeshRendererTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the lookups below never run on a
    // level that did not load.
    void SetUp() override {
        const Status status =
            LevelLoader::LoadJson(world, nlohmann::json::parse(kMeshLevel), "l.json");
        ASSERT_TRUE(status.ok()) << status.message();
    }
    // The path must name an object of the level, as the result of Find is used unchecked; an
    // object without a Material gives null.
    const Material* MaterialAt(const char* path) const {
        return world.Find(path)->GetComponent<Material>();
    }
    MeshRenderer& RendererAt(const char* path) const {
        return *world.Find(path)->GetComponent<MeshRenderer>();
    }
    World world;
};

TEST_F(MeshRendererTest, LoadsMeshKindModelAndMaterialSlotsFromTheLevel) {
    const MeshRenderer& crate = RendererAt("Crate");
    EXPECT_EQ(crate.mesh, MeshKind::Capsule);
    // The null keeps its place: Red stays slot 0 and RedGreen slot 2, so slot numbers match the
    // level's list.
    const std::vector<const Material*> slots = {MaterialAt("Materials/Red"), nullptr,
                                                MaterialAt("Materials/RedGreen")};
    EXPECT_EQ(crate.materials(), slots);

    const MeshRenderer& phone = RendererAt("Phone");
    EXPECT_EQ(phone.mesh, MeshKind::Model);
    EXPECT_EQ(phone.model, "phone");
    EXPECT_EQ(phone.materialCount(), 0u);
}

TEST_F(MeshRendererTest, AMaterialIsNamedAfterItsObjectAndMayHaveASecondColour) {
    const Material& red = *MaterialAt("Materials/Red");
    const Material& pair = *MaterialAt("Materials/RedGreen");
    // The name comes from the object holding the component; the component's own JSON has none.
    EXPECT_EQ(pair.name(), "RedGreen");
    EXPECT_FALSE(red.hasSecondColor);
    EXPECT_TRUE(pair.hasSecondColor);
    EXPECT_EQ(pair.color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(pair.secondColor, Vec4(0, 1, 0, 1));
}

TEST_F(MeshRendererTest, SetMaterialChangesAnExistingSlotAndIgnoresOthers) {
    MeshRenderer& crate = RendererAt("Crate");
    const Material* pair = MaterialAt("Materials/RedGreen");
    crate.SetMaterial(1, pair);
    // With three slots, 3 is one past the end: the call neither grows the list nor fails, and
    // reading that slot gives null. Slot 1 was null but exists, so it takes the material.
    crate.SetMaterial(3, pair);
    EXPECT_EQ(crate.materialCount(), 3u);
    EXPECT_EQ(crate.material(1), pair);
    EXPECT_EQ(crate.material(3), nullptr);
}

TEST_F(MeshRendererTest, AnUnknownMeshKindFailsTheLoad) {
    // A world of its own keeps the failed load apart from the fixture's level.
    World other;
    const Status status = LevelLoader::LoadJson(
        other, nlohmann::json::parse(R"({"objects": [{"name": "X", "components":
            [{"type": "MeshRenderer", "mesh": "Torus"}]}]})"),
        "bad.json");
    EXPECT_FALSE(status.ok());
    // The message must name the component type and the field, so that a level's author can find
    // the bad value.
    EXPECT_NE(status.message().find("MeshRenderer.mesh"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace platform
