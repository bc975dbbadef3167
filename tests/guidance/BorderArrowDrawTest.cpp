// The arrow template as the game's content has it, drawn: the arrow shows at the screen edge on the
// side of a target out of view, tip outwards, and draws nothing while parked for a target ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/DrawnPicture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiDrawList.h"

namespace gf::test {
namespace {

using platform::UiShape;
using platform::UiVertex;
using platform::Vec2;
using platform::Vec3;

// A small level with a camera, a target and the arrow service is loaded, and one arrow is made
// from this template and aimed at the target. For each row the target moves, the world steps once
// and the draw list is rebuilt, then the arrow's centre and tip are read back from the vertices.
// The expected pixels follow from the screen size, the border offset of 70 and the pivot's half
// size of 32.
constexpr const char* kArrowTemplate = R"({
  "name": "BorderArrow",
  "components": [
    { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "offsetMin": [0, 0], "offsetMax": [0, 0] },
    { "type": "BorderArrow", "_borderOffset": 70, "_arrowPivot": "./Pivot",
      "_viewInScreen": true, "_centerOffZone": 0.02 }
  ],
  "children": [
    { "name": "Pivot", "components": [
      { "type": "UiPivot" },
      { "type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
        "offsetMin": [-32, -32], "offsetMax": [32, 32] },
      { "type": "UiImage", "picture": "arrow", "color": [1, 0.85, 0.1, 1] }
    ] }
  ]
})";

// Both prefab fields name the same template, which is not in this text but is added under that
// name during set-up.
constexpr const char* kLevel = R"({
  "objects": [
    { "name": "Camera", "components": [{ "type": "Camera" }] },
    { "name": "Target" },
    { "name": "Arrows", "components": [{ "type": "BorderArrowService",
        "_arrowPrefab": "BorderArrow", "_tutorArrowPrefab": "BorderArrow" }] }
  ]
})";

class BorderArrowDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.SetScreenSize(Vec2(540.0f, 960.0f));
        nlohmann::json level = nlohmann::json::parse(kLevel);
        // The level has no "templates" entry, so the first index creates it. The key must match
        // the prefab names in the level.
        level["templates"]["BorderArrow"] = nlohmann::json::parse(kArrowTemplate);
        const platform::Status status = platform::LevelLoader::LoadJson(world, level, "l.json");
        // A failed load stops here, before the target and the service are used.
        ASSERT_TRUE(status.ok()) << status.message();
        target = world.Find("Target");
        BorderArrowService::Instance()->CreateArrow()->SetTarget(&target->transform());
    }
    // Objects are destroyed while the world and the draw list still exist, since both are members
    // that outlive this call.
    void TearDown() override { world.DestroyAll(); }

    platform::World world;
    platform::UiDrawList ui;
    platform::GameObject* target = nullptr;
};

TEST_F(BorderArrowDrawTest, AnArrowShowsAtTheScreenEdgeTowardsATargetOutOfView) {
    struct Row {
        const char* what;
        Vec3 target;
        bool drawn;
        Vec2 center;  // top-left screen pixels
        Vec2 tip;
    };
    // The screen centre is (270, 480). To the right the arrow's centre is at 540 - 70 = 470 and
    // its tip at 470 + 32 = 502. To the left they are 70 and 38, and above, with y counted from
    // the top, also 70 and 38.
    for (const Row& row :
         std::vector<Row>{{"far to the right", {20, 0, 10}, true, {470, 480}, {502, 480}},
                          {"far to the left", {-20, 0, 10}, true, {70, 480}, {38, 480}},
                          {"far above", {0, 30, 10}, true, {270, 70}, {270, 38}},
                          {"straight ahead", {0, 0, 10}, false, {}, {}}}) {
        SCOPED_TRACE(row.what);
        target->transform().SetPosition(row.target);
        // The step comes before the build, so that the arrow has followed the moved target when
        // its vertices are collected.
        world.Step(1.0f / 60.0f);
        ui.Build(world, nullptr);
        if (!row.drawn) {
            EXPECT_TRUE(ui.vertices().empty()) << "a parked arrow is off screen";
            continue;
        }
        // Six vertices are two triangles, one rectangle, so the arrow is the only thing drawn. The
        // assertion also guards the read of the first vertex.
        ASSERT_EQ(ui.vertices().size(), 6u);
        EXPECT_EQ(static_cast<UiShape>(ui.vertices()[0].shape.x), UiShape::Arrow);
        const Vec2 center = platform::test::DrawnCenter(ui);
        const Vec2 tip = platform::test::DrawnTip(ui);
        EXPECT_NEAR(center.x, row.center.x, 0.5f);
        EXPECT_NEAR(center.y, row.center.y, 0.5f);
        EXPECT_NEAR(tip.x, row.tip.x, 0.5f);
        EXPECT_NEAR(tip.y, row.tip.y, 0.5f);
    }
}

}  // namespace
}  // namespace gf::test
