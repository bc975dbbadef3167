// What the window draws, gathered on the CPU from a level: meshes and models with their slots'
// colours, collider boxes standing in for rooms without meshes, shadows under walkers only,
// particle bursts, interface quads and text, the joystick, and steady frames that allocate nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SceneDrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
namespace {

constexpr const char* kDrawLevel = R"({
  "objects": [
    { "name": "Materials", "children": [
      { "name": "Red", "components": [{ "type": "Material", "color": [1, 0, 0, 1] }] },
      { "name": "Glass", "components": [{ "type": "Material", "color": [0, 1, 1, 0.4] }] },
      { "name": "Pair", "components": [{ "type": "Material", "color": [1, 0, 0, 1],
          "secondColor": [0, 0, 1, 1], "hasSecondColor": true }] } ] },
    { "name": "Floor", "position": [0, -0.1, 0],
      "components": [{ "type": "BoxCollider", "size": [10, 0.2, 10], "layer": 0 }] },
    { "name": "Wall", "position": [0, 1, 5],
      "components": [{ "type": "BoxCollider", "size": [10, 2, 0.5], "layer": 1 }] },
    { "name": "Zone", "components": [{ "type": "BoxCollider", "isTrigger": true }] },
    { "name": "Machine", "position": [3, 0, 0],
      "components": [{ "type": "BoxCollider", "size": [2, 2, 2], "layer": 1 }],
      "children": [{ "name": "Body", "components": [
        { "type": "MeshRenderer", "mesh": "Cylinder", "materials": ["/Materials/Red"] }] }] },
    { "name": "ClosedMachine", "position": [-3, 0, 3],
      "components": [{ "type": "BoxCollider", "size": [2, 2, 2], "layer": 1 }],
      "children": [{ "name": "Body", "active": false, "components": [
        { "type": "MeshRenderer", "mesh": "Sphere", "materials": ["/Materials/Red"] }] }] },
    { "name": "Phone", "components": [{ "type": "MeshRenderer", "mesh": "Model", "model": "phone",
        "materials": ["/Materials/Pair", "/Materials/Glass"] }] },
    { "name": "Mystery", "components": [{ "type": "MeshRenderer", "mesh": "Model",
        "model": "nothing", "materials": ["/Materials/Red"] }] },
    { "name": "Walker", "position": [-3, 0, 0], "components": [{ "type": "Body" },
        { "type": "BoxCollider", "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0], "layer": 2 }],
      "children": [{ "name": "Carried", "components": [{ "type": "Body" }] }] },
    { "name": "Sparkles", "components": [{ "type": "ParticleEffect", "count": 12,
        "lifetime": 1.0, "playOnAwake": true }] },
    { "name": "UI", "components": [{ "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "offsetMin": [0, 0], "offsetMax": [0, 0] }],
      "children": [
        { "name": "Coins", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0],
            "offsetMax": [60, 40] },
          { "type": "UiImage", "picture": "rounded" },
          { "type": "UiText", "text": "A very long line of text", "fontSize": 40 }] },
        { "name": "Progress", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 100],
            "offsetMax": [200, 120] },
          { "type": "UiSlider", "value": 0.25 }] },
        { "name": "Hidden", "active": false, "components": [
          { "type": "UiRect" }, { "type": "UiImage" }] } ] }
  ]
})";

constexpr const char* kPhone = R"({ "parts": [
  { "mesh": "Box", "scale": [0.6, 1, 0.1], "slot": 0 },
  { "mesh": "Sphere", "position": [0, 0.6, 0], "scale": 0.2, "slot": 1 },
  { "mesh": "Capsule", "slot": 5 } ] })";

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.SetScreenSize(Vec2(540.0f, 960.0f));
        const Status loaded =
            LevelLoader::LoadJson(world, nlohmann::json::parse(kDrawLevel), "l.json");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        const Status model = models.Add("phone", nlohmann::json::parse(kPhone), "phone.json");
        ASSERT_TRUE(model.ok()) << model.message();
        const std::string font = FontAtlas::FindSystemFont();
        ASSERT_FALSE(font.empty()) << "DejaVu Sans is part of the build's packages";
        ASSERT_TRUE(atlas.Load(font).ok());
        world.Step(1.0f / 60.0f);
    }

    const std::vector<MeshInstance>& Opaque(MeshKind kind) const {
        return scene.opaque(static_cast<int>(kind));
    }

    World world;
    ModelLibrary models;
    FontAtlas atlas;
    SceneDrawList scene;
    UiDrawList ui;
};

TEST_F(DrawListTest, MeshesModelsAndCollidersBecomeInstancesInTheirColours) {
    scene.Collect(world, models);
    // Boxes: the floor and the wall stand in for meshes, the machine's collider does not (it has
    // a mesh below it), nor the closed machine's (its body is hidden), the trigger zone never;
    // then the phone's body and the unknown model.
    const auto& boxes = Opaque(MeshKind::Box);
    ASSERT_EQ(boxes.size(), 5u);  // floor, wall, phone body, unknown model, walker's collider
    EXPECT_EQ(boxes[0].color, SceneDrawList::kFloorColor);
    EXPECT_EQ(boxes[1].color, SceneDrawList::kObstacleColor);
    EXPECT_EQ(boxes[0].model[0][0], 10.0f);  // the collider's size
    EXPECT_FLOAT_EQ(boxes[1].model[3][2], 5.0f);
    // The phone: slot 0 is two-tone, slot 1 see-through, slot 5 empty (default look).
    EXPECT_EQ(boxes[2].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(boxes[2].color2, Vec4(0, 0, 1, 1));
    EXPECT_EQ(boxes[3].color, Vec4(1, 0, 0, 1));  // an unknown model is a box in slot 0's look
    EXPECT_EQ(boxes[4].color, SceneDrawList::kObstacleColor);
    // The phone's sphere is 0.2 m across: drawn in less detail.
    EXPECT_TRUE(scene.transparent(static_cast<int>(MeshKind::Sphere)).empty());
    ASSERT_EQ(scene.transparent(SceneDrawList::kCoarseSphere).size(), 1u);
    EXPECT_FLOAT_EQ(scene.transparent(SceneDrawList::kCoarseSphere)[0].model[3][1], 0.6f);
    ASSERT_EQ(Opaque(MeshKind::Capsule).size(), 1u);
    EXPECT_EQ(Opaque(MeshKind::Capsule)[0].color, SceneDrawList::kDefaultColor);
    ASSERT_EQ(Opaque(MeshKind::Cylinder).size(), 1u);
    EXPECT_FLOAT_EQ(Opaque(MeshKind::Cylinder)[0].model[3][0], 3.0f);
}

// Round primitives narrower across than kCoarseBelow go in less detail, whatever their height or
// the way they are turned; boxes and planes have one detail.
TEST(DrawListMeshTest, RoundPrimitivesNarrowerThanTheLimitAreDrawnInLessDetail) {
    struct Case {
        MeshKind mesh;
        Vec3 scale;
        float turnDegrees;  // about the world's x axis
        int expected;
    };
    const float below = SceneDrawList::kCoarseBelow * 0.9f;
    const float above = SceneDrawList::kCoarseBelow * 1.1f;
    const Case cases[] = {
        {MeshKind::Sphere, Vec3(below), 0.0f, SceneDrawList::kCoarseSphere},
        {MeshKind::Sphere, Vec3(above), 0.0f, static_cast<int>(MeshKind::Sphere)},
        {MeshKind::Cylinder, Vec3(below, 3.0f, below), 0.0f, SceneDrawList::kCoarseCylinder},
        {MeshKind::Cylinder, Vec3(below, 0.02f, above), 90.0f,
         static_cast<int>(MeshKind::Cylinder)},
        {MeshKind::Cylinder, Vec3(below, 2.0f, below), 90.0f, SceneDrawList::kCoarseCylinder},
        {MeshKind::Capsule, Vec3(below, 0.3f, below), 0.0f, SceneDrawList::kCoarseCapsule},
        {MeshKind::Capsule, Vec3(above, 0.3f, below), 0.0f, static_cast<int>(MeshKind::Capsule)},
        {MeshKind::Box, Vec3(0.05f), 0.0f, static_cast<int>(MeshKind::Box)},
        {MeshKind::Plane, Vec3(0.05f), 0.0f, static_cast<int>(MeshKind::Plane)},
    };
    for (const Case& c : cases) {
        const Mat4 model = glm::rotate(Mat4(1.0f), glm::radians(c.turnDegrees), Vec3(1, 0, 0)) *
                           glm::scale(Mat4(1.0f), c.scale);
        EXPECT_EQ(SceneDrawList::MeshAtSize(static_cast<int>(c.mesh), model), c.expected)
            << static_cast<int>(c.mesh) << " scaled " << c.scale.x << " " << c.scale.y << " "
            << c.scale.z << " turned " << c.turnDegrees;
    }
}

TEST_F(DrawListTest, OnlyWalkersCastAShadowOnTheFloorBelowThem) {
    world.Find("Walker")->transform().SetPosition(Vec3(-3.0f, 2.0f, 0.0f));  // jumping
    scene.Collect(world, models);
    // The carried body rides on the walker and casts none of its own.
    ASSERT_EQ(scene.shadows().size(), 1u);
    const Vec3 at(scene.shadows()[0].model[3]);
    EXPECT_FLOAT_EQ(at.x, -3.0f);
    EXPECT_NEAR(at.y, 0.0f, 0.05f);  // on the floor's top, not at the walker's height
}

TEST_F(DrawListTest, AParticleBurstFliesOutAndEndsWithItsLifetime) {
    scene.Collect(world, models);
    ASSERT_EQ(scene.particles().size(), 12u);
    for (int i = 0; i < 30; ++i)
        world.Step(1.0f / 60.0f);
    scene.Collect(world, models);
    ASSERT_EQ(scene.particles().size(), 12u);
    for (const ParticleInstance& p : scene.particles()) {
        EXPECT_GT(glm::length(p.center), 0.3f) << "still at the origin after half a second";
        EXPECT_LT(p.color.w, 0.6f) << "not fading";
    }
    for (int i = 0; i < 31; ++i)
        world.Step(1.0f / 60.0f);
    scene.Collect(world, models);
    EXPECT_TRUE(scene.particles().empty());
}

TEST_F(DrawListTest, InterfaceTextShrinksIntoItsRectangleAndTheSliderFillsItsShare) {
    ui.Build(world, &atlas);
    float left = 1e9f, right = -1e9f;
    float sliderFill = 0.0f;
    for (const UiVertex& v : ui.vertices()) {
        if (static_cast<UiShape>(v.shape.x) == UiShape::Text) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        } else if (v.position.y >= 100.0f && v.color == UiDrawList::kSliderFill) {
            sliderFill = std::max(sliderFill, v.position.x);
        }
    }
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, 60.0f);
    EXPECT_GT(right - left, 50.0f) << "shrunk too far";
    EXPECT_FLOAT_EQ(sliderFill, 50.0f);
}

TEST_F(DrawListTest, TheJoystickShowsWhileHeldAndHiddenObjectsDrawNothing) {
    ui.Build(world, nullptr);  // no font: no text, the rest as usual
    const std::size_t idle = ui.vertices().size();
    EXPECT_EQ(idle, 6u * 3u);  // the coins' picture, the slider's track and fill
    world.joystick().Hold(Vec2(1.0f, 0.0f));
    world.Step(1.0f / 60.0f);
    ui.Build(world, nullptr);
    EXPECT_EQ(ui.vertices().size(), idle + 6u * 3u);  // base, ring and knob
}

#if defined(GF_CAN_COUNT_ALLOCATIONS)
TEST_F(DrawListTest, ASteadyFrameAllocatesNothing) {
    for (int i = 0; i < 3; ++i) {
        scene.Collect(world, models);
        ui.Build(world, &atlas);
    }
    EXPECT_EQ(gf::test::AllocationsIn([&] {
                  scene.Collect(world, models);
                  ui.Build(world, &atlas);
              }),
              0);
}
#endif

}  // namespace
}  // namespace platform
