// Screen-edge arrows: where the pivot goes for targets off screen, on screen and at the centre,
// that an arrow on the border makes room for a label held at the same edge, and the service that
// owns the arrows, the newest one replacing the older with its arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"

namespace gf::test {
namespace {

using nlohmann::json;
using platform::Vec2;
using platform::Vec3;

// Checks where an arrow's pivot lands, which way it points, and how a new arrow service replaces
// an older one. Most tests load a service whose two prefabs come from this template, take an arrow
// from BorderArrowService::Instance() and drive it in one of two ways: PlaceFor takes a point
// already in screen pixels, while SetTarget followed by world.Step makes the arrow project its
// target itself. The label test goes without the service and sets the arrow in a canvas. Loads
// into the same world need different service names, because the template names are built from
// them.
json ArrowTemplate(bool viewInScreen, float centerOffZone) {
    return {{"name", "Arrow"},
            {"components",
             {{{"type", "BorderArrow"},
               {"_borderOffset", 100},
               {"_arrowPivot", "./Pivot"},
               {"_viewInScreen", viewInScreen},
               {"_centerOffZone", centerOffZone}}}},
            {"children", {{{"name", "Pivot"}}}}};
}

class BorderArrowTest : public ::testing::Test {
  protected:
    // Half of this size less the 100 px border offset gives the numbers used below: the centre is
    // (540, 960), and the border runs from 100 to 980 across and from 100 to 1820 in height.
    BorderArrowTest() { world.SetScreenSize(Vec2(1080, 1920)); }
    // Runs while the world member is still alive; the fixture's own members are destroyed only
    // after TearDown.
    void TearDown() override { world.DestroyAll(); }

    void Load(json level) {
        const platform::Status status = platform::LevelLoader::LoadJson(world, level, "test.json");
        // A fatal assertion is allowed only in a function returning void, which is why Load hands
        // nothing back; the loader's message is printed with the failure.
        ASSERT_TRUE(status.ok()) << status.message();
    }
    // The service's templates are named after it: a template name is loaded once per world.
    void LoadService(const std::string& name, bool viewInScreen = true, float centerOff = 0.1f) {
        // The arguments shape the Arrow template alone. The Tutor one keeps false and 0 whatever
        // is passed, so the on-screen rows have to be tested with CreateArrow.
        Load({{"templates",
               {{name + "Arrow", ArrowTemplate(viewInScreen, centerOff)},
                {name + "Tutor", ArrowTemplate(false, 0.0f)}}},
              {"objects",
               {{{"name", name},
                 {"components",
                  {{{"type", "BorderArrowService"},
                    {"_arrowPrefab", name + "Arrow"},
                    {"_tutorArrowPrefab", name + "Tutor"}}}}}}}});
    }
    // The pivot's position reads as screen pixels with y growing upwards from the bottom edge, the
    // opposite of what Camera::WorldToScreenPoint returns.
    static Vec3 Pivot(const BorderArrow& arrow) {
        return arrow.ArrowPivot()->transform().position();
    }

    platform::World world;
};

TEST_F(BorderArrowTest, TheBorderRectangleIsMeasuredOnTheScreen) {
    LoadService("Arrows");
    BorderArrow& arrow = *BorderArrowService::Instance()->CreateArrow();
    EXPECT_FLOAT_EQ(arrow.ScreenXh(), 440);
    EXPECT_FLOAT_EQ(arrow.ScreenYh(), 860);
    EXPECT_EQ(arrow.Center(), Vec2(540, 960));
    EXPECT_FLOAT_EQ(arrow.ScreenTg(), 860.0f / 440.0f);

    world.SetScreenSize(Vec2(540, 960));
    arrow.SetBorderOffset(20);
    EXPECT_FLOAT_EQ(arrow.ScreenXh(), 250);
    EXPECT_EQ(arrow.Center(), Vec2(270, 480));
    // Half of the new size less 20 is 250 by 460, a slope of 1.84, yet the arrow keeps the 1.95 of
    // its first measurement while its half-width and centre follow the change.
    EXPECT_FLOAT_EQ(arrow.ScreenTg(), 860.0f / 440.0f) << "the slope is measured once";
}

TEST_F(BorderArrowTest, ThePivotSitsOnTheBorderTowardsAnOffScreenTargetAndPointsAtIt) {
    struct Row {
        Vec2 projected;
        Vec3 pivot;
    };
    LoadService("Arrows");
    BorderArrow& arrow = *BorderArrowService::Instance()->CreateArrow();
    // Offsets from the centre (540, 960) decide the edge. (2000, 1000) has slope 0.5, below 860 /
    // 440 ≈ 1.95, so it meets the right edge at y = 960 + 440 × 0.5 = 1180. (1000, 2000) has slope
    // 2, just above it, so it meets the top at x = 540 + 860 / 2 = 970. Two rows have no x offset
    // at all, where a plain dy / dx would divide by zero.
    for (const Row& row : std::vector<Row>{{{540, 3000}, {540, 1820, 0}},
                                           {{2540, 1960}, {980, 1180, 0}},
                                           {{-1460, 960}, {100, 960, 0}},
                                           {{540, -5000}, {540, 100, 0}},
                                           {{1540, 2960}, {540 + 430, 1820, 0}}}) {
        arrow.PlaceFor(row.projected);
        const Vec3 at = Pivot(arrow);
        EXPECT_NEAR(at.x, row.pivot.x, 0.01f) << row.projected.x << ", " << row.projected.y;
        EXPECT_NEAR(at.y, row.pivot.y, 0.01f) << row.projected.x << ", " << row.projected.y;
        // Both vectors have length 1, so their dot product reaches 1 only when they point the same
        // way. Normalising needs a target away from the centre, which holds for these rows.
        const Vec3 d = glm::normalize(Vec3(row.projected - arrow.Center(), 0.0f));
        const Vec3 forward = arrow.ArrowPivot()->transform().forward();
        EXPECT_NEAR(glm::dot(forward, d), 1.0f, 1e-4f) << "it points at the target";
    }
}

TEST_F(BorderArrowTest, OnScreenThePivotSitsOnTheTargetOrParksFarAway) {
    struct Row {
        bool viewInScreen;
        Vec2 projected;
        bool parked;
    };
    int rowNumber = 0;
    // With a centre zone of 0.1, the point 20 and 10 px off the centre parks the arrow and the one
    // 160 and 40 px off does not. The last row is the border's corner, 440 and 860 px out: it
    // counts as visible, and clamping to the border would give the same spot.
    for (const Row& row : std::vector<Row>{{true, {540, 960}, true},
                                           {true, {700, 1000}, false},
                                           {true, {560, 970}, true},
                                           {false, {700, 1000}, true},
                                           {true, {980, 1820}, false}}) {  // on the border
        // The rows share one world, so the last service goes first, and the running number gives
        // the next one template names not loaded before.
        world.DestroyAll();
        LoadService("Arrows" + std::to_string(rowNumber++), row.viewInScreen, 0.1f);
        BorderArrow& arrow = *BorderArrowService::Instance()->CreateArrow();
        arrow.PlaceFor(row.projected);
        // The parking place is five screen widths and heights from the origin (5 × 1080, 5 ×
        // 1920), well outside the view.
        const Vec3 expected = row.parked ? Vec3(5400, 9600, 0) : Vec3(row.projected, 0.0f);
        EXPECT_EQ(Pivot(arrow), expected) << row.projected.x << ", " << row.projected.y;
    }
}

TEST_F(BorderArrowTest, EachFrameTheArrowFollowsItsTargetThroughTheCamera) {
    LoadService("Arrows");
    platform::GameObject* camera = world.CreateObject("Camera");
    camera->AddComponent<platform::Camera>();
    platform::GameObject* target = world.CreateObject("Target");
    BorderArrow& arrow = *BorderArrowService::Instance()->CreateArrow();
    arrow.SetTarget(&target->transform());

    // x = 0 keeps the target in the camera's middle column, so the pivot stays at x = 540, and the
    // height pushes it to the top border, 960 + 860 = 1820.
    target->transform().SetPosition(Vec3(0, 1000, 10));  // far above the view
    world.Step(1 / 60.f);
    EXPECT_NEAR(Pivot(arrow).x, 540, 0.5f);
    EXPECT_NEAR(Pivot(arrow).y, 1820, 0.5f) << "up in the world is up on the screen";
}

TEST_F(BorderArrowTest, TheArrowLooksThroughTheMainCameraOfTheMomentWhenRoomsChange) {
    // Two rooms side by side, each with its camera; the second is enabled last, so it is the main
    // camera when the arrow is made.
    platform::GameObject* room1 = world.CreateObject("Room1");
    platform::GameObject* room2 = world.CreateObject("Room2");
    room2->transform().SetPosition(Vec3(100, 0, 0));
    auto* camera1 = world.CreateObject("Camera", room1)->AddComponent<platform::Camera>();
    world.CreateObject("Camera", room2)->AddComponent<platform::Camera>();
    LoadService("Arrows");
    BorderArrow& arrow = *BorderArrowService::Instance()->CreateArrow();
    platform::GameObject* target = world.CreateObject("Target");
    // From the second camera at x = 100 the same point lies 98 units to the left and only 10
    // ahead, which puts the pivot on the left border at 540 - 440 = 100.
    target->transform().SetPosition(Vec3(2, 1, 10));  // in view of the first room's camera
    arrow.SetTarget(&target->transform());
    world.Step(1 / 60.f);
    EXPECT_EQ(Pivot(arrow).x, 100) << "seen from the second room the target is off to the left";

    // Neither the arrow nor its target is touched here, so the arrow has to look up the main
    // camera again during the step; one remembered from its creation would still show the left
    // border.
    room2->SetActive(false);  // the first room is played now
    world.Step(1 / 60.f);
    EXPECT_EQ(arrow.ViewCamera(), camera1);
    const Vec3 seen = camera1->WorldToScreenPoint(target->transform().position());
    EXPECT_NEAR(Pivot(arrow).x, seen.x, 0.5f) << "on screen the pivot sits on the target";
    // WorldToScreenPoint counts y from the top and the pivot from the bottom, hence the flip by
    // the screen height.
    EXPECT_NEAR(Pivot(arrow).y, 1920 - seen.y, 0.5f);
}

TEST_F(BorderArrowTest, AnArrowOnTheBorderAndALabelHeldAtTheSameEdgeDoNotCoverEachOther) {
    // The arrow and the label of two pads off the left edge at one height, as the game's
    // interface makes them (a canvas for 540 × 960, the arrow 70 px in).
    Load(json::parse(R"({ "objects": [
      { "name": "Eye", "components": [{ "type": "Camera", "fieldOfView": 60 }] },
      { "name": "FarPad" }, { "name": "NearPad" },
      { "name": "UI", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
            "offsetMax": [0, 0] },
          { "type": "UiScaler", "referenceResolution": [540, 960] }],
        "children": [
          { "name": "Arrow", "components": [
              { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
                "offsetMax": [0, 0] },
              { "type": "BorderArrow", "_borderOffset": 70, "_arrowPivot": "./Pivot" }],
            "children": [ { "name": "Pivot", "components": [ { "type": "UiPivot" },
              { "type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                "offsetMin": [-32, -32], "offsetMax": [32, 32] } ] } ] },
          { "name": "Price", "components": [
              { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
                "offsetMin": [-60, -18], "offsetMax": [60, 18] },
              { "type": "UiSpaceFollower", "_target": "/NearPad", "_updateMode": "UPDATE",
                "_isMove": true, "_smoothnes": 0 }] } ] }
    ] })"));
    const platform::Camera& eye = *world.Find("Eye")->GetComponent<platform::Camera>();
    // Takes a place as a share of the screen, where values below 0 lie past the left edge, and
    // puts the object on the camera ray through it, so it projects back to that pixel.
    const auto putAt = [&](const char* name, Vec2 share) {
        Vec3 origin, direction;
        eye.ScreenPointToRay(share * world.screenSize(), origin, direction);
        world.Find(name)->transform().SetPosition(origin + direction * 10.0f);
    };
    // On the 1080 px wide screen these are x = -432 and x = -54, both at half height, so arrow and
    // label would like the same spot on the left edge.
    putAt("FarPad", Vec2(-0.4f, 0.5f));
    putAt("NearPad", Vec2(-0.05f, 0.5f));
    BorderArrow& arrow = *world.Find("UI/Arrow")->GetComponent<BorderArrow>();
    arrow.SetTarget(&world.Find("FarPad")->transform());
    for (int frame = 0; frame < 3; ++frame)
        world.Step(1.0f / 60.0f);

    const platform::ScreenRect a =
        world.Find("UI/Arrow/Pivot")->GetComponent<platform::UiRect>()->ScreenRect();
    const platform::ScreenRect p =
        world.Find("UI/Price")->GetComponent<platform::UiRect>()->ScreenRect();
    // 1080 / 540 = 2, and 1920 / 960 gives the same, so the arrow's 70 units become 140 px, its
    // 64-unit box 128 px and the 120 by 36 label 240 by 72 px.
    const float scale = world.screenSize().x / 540.0f;
    EXPECT_NEAR(a.Center().x, 70.0f * scale, 0.5f) << "the arrow stays on the border";
    EXPECT_NEAR(p.x, 0.0f, 0.5f) << "the label stays against the edge";
    // Across, the two must overlap: the label covers 0 to 240 and the arrow 76 to 204. Only a
    // vertical gap can keep them apart.
    const bool apart = a.y >= p.y + p.height || p.y >= a.y + a.height;
    EXPECT_TRUE(apart) << "arrow " << a.y << "…" << a.y + a.height << ", label " << p.y << "…"
                       << p.y + p.height;
    // The limit is 2 × (128 + 72) = 400 px between the centres, so sending one of them off to a
    // far corner does not pass.
    EXPECT_LT(std::abs(a.Center().y - p.Center().y), 2.0f * (a.height + p.height))
        << "both near where they would sit";
}

TEST_F(BorderArrowTest, ANewServiceDestroysTheOlderOneWithAllItsArrows) {
    LoadService("OldArrows");
    BorderArrowService* old = BorderArrowService::Instance();
    BorderArrow* arrow = old->CreateArrow();
    BorderArrow* tutor = old->CreateTutorArrow();
    int gone = 0;
    // The arrows are gone by the time of the checks, so their end is counted through events
    // instead of through the pointers.
    arrow->DestroyedEvent.Subscribe([&](BorderArrow&) { ++gone; });
    tutor->DestroyedEvent.Subscribe([&](BorderArrow&) { ++gone; });
    EXPECT_TRUE(world.Find("OldArrows")->persistent());

    LoadService("NewArrows");
    // Only the address of the old service is compared, and before a frame has run: the new service
    // takes over as soon as it is loaded.
    EXPECT_NE(BorderArrowService::Instance(), old);
    // The destruction is checked after a full step, not straight after the load.
    world.Step(1 / 60.f);
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(world.Find("OldArrows"), nullptr);
    EXPECT_EQ(world.Find("NewArrows")->childCount(), 0u);
    // The old service's teardown must not clear an instance that already belongs to the new one.
    EXPECT_NE(BorderArrowService::Instance(), nullptr);
}

}  // namespace
}  // namespace gf::test
