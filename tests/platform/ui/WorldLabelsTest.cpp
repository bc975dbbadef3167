// Labels over world objects on a scaled interface: they never reach into the HUD's shielded
// rectangles (left out where they would), a label whose target is near the screen's edge stays
// wholly on screen (or, made to hide there, wholly off it), labels held against the same edge do
// not cover each other, and the joystick keeps its share of the screen at every portrait size.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/ScreenSizeName.h"

namespace platform {
namespace {

// A camera looking down +z, a label following a target 10 m in front of it, and a HUD badge in
// the top-left corner under a canvas made for 540 × 960.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Eye", "components": [{ "type": "Camera", "fieldOfView": 60 }] },
  { "name": "Target", "position": [0, 0, 10] },
  { "name": "Labels", "components": [
      { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
        "offsetMax": [0, 0] },
      { "type": "UiScaler", "referenceResolution": [540, 960] }],
    "children": [
      { "name": "Price", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [-60, -18],
            "offsetMax": [60, 18] },
          { "type": "UiImage", "picture": "rounded" },
          { "type": "UiSpaceFollower", "_target": "/Target", "_updateMode": "UPDATE",
            "_isMove": true, "_smoothnes": 0 }] } ] },
  { "name": "HUD", "components": [
      { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
        "offsetMax": [0, 0] },
      { "type": "UiScaler", "referenceResolution": [540, 960] }],
    "children": [
      { "name": "Badge", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [14, 18],
            "offsetMax": [176, 70] },
          { "type": "UiShield" }] } ] }
]})";

class WorldLabelsTest : public ::testing::TestWithParam<Vec2> {
  protected:
    void SetUp() override {
        world.SetScreenSize(GetParam());
        const Status loaded =
            LevelLoader::LoadJson(world, nlohmann::json::parse(kScene), "labels.json");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        world.Step(1.0f / 60.0f);
    }
    // Puts the target where the camera shows it at `screen` (a share of the screen) and lets
    // the label follow.
    void ShowTargetAt(Vec2 share) {
        const Camera& eye = *world.Find("Eye")->GetComponent<Camera>();
        Vec3 origin, direction;
        eye.ScreenPointToRay(share * world.screenSize(), origin, direction);
        world.Find("Target")->transform().SetPosition(origin + direction * 10.0f);
        world.Step(1.0f / 60.0f);
        world.Step(1.0f / 60.0f);
    }
    ScreenRect Price() { return world.Find("Labels/Price")->GetComponent<UiRect>()->ScreenRect(); }
    std::size_t Drawn() {
        UiDrawList ui;
        ui.Build(world, nullptr);
        return ui.vertices().size();
    }

    World world;
};

TEST_P(WorldLabelsTest, ALabelIsLeftOutWhereItWouldReachIntoTheHud) {
    ShowTargetAt(Vec2(0.5f, 0.5f));
    EXPECT_GT(Drawn(), 0u) << "clear of the HUD the label is drawn";
    // Over the badge (top-left corner, about 95 × 44 reference pixels in).
    ShowTargetAt(Vec2(95.0f / 540.0f, 44.0f / 960.0f));
    EXPECT_TRUE(world.ui().Shielded(Price()));
    EXPECT_EQ(Drawn(), 0u) << "a label inside the HUD's rectangle";
    // Below the badge's bottom edge by more than half the label's height.
    ShowTargetAt(Vec2(95.0f / 540.0f, 110.0f / 960.0f));
    EXPECT_GT(Drawn(), 0u);
}

TEST_P(WorldLabelsTest, ALabelWhoseTargetIsNearTheEdgeStaysWhollyOnScreen) {
    const Vec2 size = world.screenSize();
    struct Case {
        Vec2 share;
        bool onScreen;  // wholly on screen; else wholly off
    };
    for (const Case& c :
         {Case{{0.01f, 0.5f}, true}, Case{{0.99f, 0.5f}, true}, Case{{0.5f, 0.995f}, true},
          Case{{1.0f + 130.0f / 540.0f, 0.5f}, false}}) {
        ShowTargetAt(c.share);
        const ScreenRect r = Price();
        SCOPED_TRACE(testing::Message() << c.share.x << ", " << c.share.y);
        if (c.onScreen) {
            EXPECT_GE(r.x, -0.01f);
            EXPECT_LE(r.x + r.width, size.x + 0.01f);
            EXPECT_GE(r.y, -0.01f);
            EXPECT_LE(r.y + r.height, size.y + 0.01f);
        } else {
            EXPECT_GT(r.x, size.x) << "a target well off screen takes its label with it";
        }
    }
}

TEST_P(WorldLabelsTest, ALabelMadeToHideAtTheEdgeGoesWhollyOffScreenWhereItWouldBeHeldThere) {
    nlohmann::json scene = nlohmann::json::parse(kScene);
    scene["objects"][2]["children"][0]["components"][2]["_hideAtEdge"] = true;
    World hiding;
    hiding.SetScreenSize(GetParam());
    const Status loaded = LevelLoader::LoadJson(hiding, scene, "labels.json");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    const Vec2 size = hiding.screenSize();
    const Camera& eye = *hiding.Find("Eye")->GetComponent<Camera>();
    struct Case {
        Vec2 share;
        bool onScreen;  // wholly on screen; else wholly off
    };
    for (const Case& c :
         {Case{{0.5f, 0.5f}, true}, Case{{0.2f, 0.7f}, true}, Case{{0.01f, 0.5f}, false},
          Case{{0.99f, 0.5f}, false}, Case{{0.5f, 0.995f}, false}, Case{{0.5f, 0.005f}, false}}) {
        Vec3 origin, direction;
        eye.ScreenPointToRay(c.share * size, origin, direction);
        hiding.Find("Target")->transform().SetPosition(origin + direction * 10.0f);
        hiding.Step(1.0f / 60.0f);
        hiding.Step(1.0f / 60.0f);
        const ScreenRect r = hiding.Find("Labels/Price")->GetComponent<UiRect>()->ScreenRect();
        SCOPED_TRACE(testing::Message() << c.share.x << ", " << c.share.y);
        const bool wholly = r.x >= -0.01f && r.x + r.width <= size.x + 0.01f && r.y >= -0.01f &&
                            r.y + r.height <= size.y + 0.01f;
        const bool off =
            r.x + r.width < 0.0f || r.x > size.x || r.y + r.height < 0.0f || r.y > size.y;
        EXPECT_EQ(wholly, c.onScreen);
        EXPECT_EQ(off, !c.onScreen) << "not cut by the edge";
    }
}

TEST_P(WorldLabelsTest, TheJoystickKeepsItsShareOfTheScreenWidth) {
    const float share = world.joystick().radius() / world.screenSize().x;
    EXPECT_NEAR(share, Joystick::kDefaultRadius / 540.0f, 1e-4f);
}

// Three price labels whose targets sit just past the left edge of the screen at nearly one height.
constexpr const char* kEdgeScene = R"({ "objects": [
  { "name": "Eye", "components": [{ "type": "Camera", "fieldOfView": 60 }] },
  { "name": "T0" }, { "name": "T1" }, { "name": "T2" },
  { "name": "Labels", "components": [
      { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
        "offsetMax": [0, 0] },
      { "type": "UiScaler", "referenceResolution": [540, 960] }],
    "children": [
      { "name": "P0", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [-60, -18],
            "offsetMax": [60, 18] },
          { "type": "UiSpaceFollower", "_target": "/T0", "_updateMode": "UPDATE", "_isMove": true,
            "_smoothnes": 0 }] },
      { "name": "P1", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [-60, -18],
            "offsetMax": [60, 18] },
          { "type": "UiSpaceFollower", "_target": "/T1", "_updateMode": "UPDATE", "_isMove": true,
            "_smoothnes": 0.5 }] },
      { "name": "P2", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [-60, -18],
            "offsetMax": [60, 18] },
          { "type": "UiSpaceFollower", "_target": "/T2", "_updateMode": "UPDATE", "_isMove": true,
            "_smoothnes": 0 }] } ] }
]})";

TEST_P(WorldLabelsTest, LabelsHeldAgainstOneEdgeAreSpreadAlongItInOrderAndStayPut) {
    World edge;
    edge.SetScreenSize(GetParam());
    const Status loaded =
        LevelLoader::LoadJson(edge, nlohmann::json::parse(kEdgeScene), "edge.json");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    const Vec2 size = edge.screenSize();
    const Camera& eye = *edge.Find("Eye")->GetComponent<Camera>();
    // Past the left edge by a twentieth, a tenth and a thirtieth of the width, 3 px apart (at
    // 540 wide) from top to bottom.
    const Vec2 shares[] = {
        {-0.05f, 0.5f}, {-0.1f, 0.5f + 3.0f / 960.0f}, {-0.033f, 0.5f + 6.0f / 960.0f}};
    for (int i = 0; i < 3; ++i) {
        Vec3 origin, direction;
        eye.ScreenPointToRay(shares[i] * size, origin, direction);
        edge.Find("T" + std::to_string(i))->transform().SetPosition(origin + direction * 10.0f);
    }
    const auto rects = [&edge] {
        std::vector<ScreenRect> out;
        for (const char* name : {"Labels/P0", "Labels/P1", "Labels/P2"})
            out.push_back(edge.Find(name)->GetComponent<UiRect>()->ScreenRect());
        return out;
    };
    for (int frame = 0; frame < 30; ++frame)
        edge.Step(1.0f / 60.0f);
    const std::vector<ScreenRect> settled = rects();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("label " + std::to_string(i));
        const ScreenRect& r = settled[i];
        EXPECT_NEAR(r.x, 0.0f, 0.01f) << "against the left edge";
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, size.y);
        if (i > 0) {
            EXPECT_GE(r.y, settled[i - 1].y + settled[i - 1].height)
                << "below the one above, not over it";
        }
    }
    // Frame after frame the labels stay where the layout put them (the smoothed one too).
    for (int frame = 0; frame < 30; ++frame)
        edge.Step(1.0f / 60.0f);
    const std::vector<ScreenRect> later = rects();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(later[i].x, settled[i].x, 0.01f) << "label " << i;
        EXPECT_NEAR(later[i].y, settled[i].y, 0.01f) << "label " << i;
    }
#ifdef GF_CAN_COUNT_ALLOCATIONS
    EXPECT_EQ(gf::test::AllocationsIn([&] { edge.Step(1.0f / 60.0f); }), 0)
        << "a steady frame of the edge layout allocates nothing";
#endif
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, WorldLabelsTest,
                         ::testing::Values(Vec2(540, 960), Vec2(1080, 1920)),
                         gf::test::ScreenSizeName());

}  // namespace
}  // namespace platform
