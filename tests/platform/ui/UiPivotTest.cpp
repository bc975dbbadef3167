// Interface pictures placed by their transform: the rectangle centred on the pivot's position
// counted from the lower-left corner (buttons hit there too), the picture turned with the pivot's
// rotation, and nothing drawn for a pivot parked off screen.
#include "platform/ui/UiPivot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/World.h"
#include "platform/render/DrawnPicture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Its three colour channels differ, so the per-vertex colour check also catches swapped channels.
constexpr Vec4 kYellowImage{1.0f, 0.85f, 0.1f, 1.0f};

// How a screen-edge arrow turns its pivot: forward along the pointing direction (pixels from the
// lower left, y up), up into the screen.
Quat LookingAlong(Vec2 direction) {
    // The left-handed look-at turns the local +z axis onto the direction. The up vector is
    // perpendicular to every direction in the screen plane, so no such direction is degenerate;
    // only a zero one is, as it can't be normalized.
    return glm::quatLookAtLH(glm::normalize(Vec3(direction, 0.0f)), Vec3(0.0f, 0.0f, -1.0f));
}

// One 64 × 64 arrow on a 540 × 960 screen. Tests move it with Place and then read either the
// rectangle's layout or the vertices in the fixture's own draw list.
class UiPivotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.SetScreenSize(Vec2(540.0f, 960.0f));
        arrow = world.CreateObject("Arrow");
        arrow->AddComponent<UiPivot>();
        rect = arrow->AddComponent<UiRect>();  // 64 × 64 around the screen's centre by anchors
        rect->offsetMin = Vec2(-32.0f);
        rect->offsetMax = Vec2(32.0f);
        auto* image = arrow->AddComponent<UiImage>();
        image->SetPicture("arrow");
        image->SetColor(kYellowImage);
    }
    void TearDown() override { world.DestroyAll(); }

    // Takes pixels from the lower left, y up, and rebuilds the list at once, so the readers below
    // see this placement and nothing of the one before.
    void Place(Vec2 at, Quat rotation = IdentityQuat()) {
        arrow->transform().SetPosition(Vec3(at, 0.0f));
        arrow->transform().SetRotation(rotation);
        ui.Build(world, nullptr);
    }
    // The signs pick a corner of the unturned picture: (-1, -1) is its top left, with y down.
    Vec2 Corner(float sx, float sy) const { return test::DrawnCorner(ui, sx, sy); }
    Vec2 Center() const { return test::DrawnCenter(ui); }
    Vec2 Tip() const { return test::DrawnTip(ui); }

    World world;
    UiDrawList ui;
    // Both point into objects of the world and are good only until TearDown destroys them.
    GameObject* arrow = nullptr;
    UiRect* rect = nullptr;
};

TEST_F(UiPivotTest, TheRectangleIsCentredOnThePivotCountedFromTheLowerLeftAndKeepsItsSize) {
    Place(Vec2(100.0f, 200.0f));
    const ScreenRect r = rect->ScreenRect();
    // y flips against the screen height: 960 - 200 = 760.
    EXPECT_EQ(r.Center(), Vec2(100.0f, 760.0f));
    EXPECT_EQ(Vec2(r.width, r.height), Vec2(64.0f));

    // One quad as two triangles.
    ASSERT_EQ(ui.vertices().size(), 6u);
    for (const UiVertex& v : ui.vertices()) {
        EXPECT_EQ(static_cast<UiShape>(v.shape.x), UiShape::Arrow);
        EXPECT_EQ(v.color, kYellowImage);
    }
    EXPECT_EQ(Center(), Vec2(100.0f, 760.0f));
    EXPECT_EQ(Corner(-1, -1), Vec2(68.0f, 728.0f)) << "unturned, the picture is upright";
}

TEST_F(UiPivotTest, AButtonOnAPivotIsPressedWhereItIsDrawnNotWhereItsAnchorsPutIt) {
    UiButton* button = arrow->AddComponent<UiButton>();
    // The step comes before the move, so the hit test has to answer for the pivot's place now, not
    // the one it had during the step.
    world.Step(1.0f / 60.0f);
    Place(Vec2(100.0f, 200.0f));
    EXPECT_EQ(world.ui().ButtonAt(Vec2(100.0f, 760.0f)), button);
    // The screen's centre, where the anchors alone would hold the rectangle.
    EXPECT_EQ(world.ui().ButtonAt(Vec2(270.0f, 480.0f)), nullptr);
}

// In the rows without LookingAlong the forward axis stays perpendicular to the screen and gives no
// direction on it; the tip is then expected along the turned local x axis.
TEST_F(UiPivotTest, ThePictureTurnsSoItsTipFollowsThePivotsForwardAxisOnTheScreen) {
    struct Row {
        const char* what;
        Quat rotation;
        Vec2 tipDirection;  // on the screen, y down
    };
    // A unit direction's share on each axis at 45 degrees, so the tip lies about 22.6 px across
    // and 22.6 px down from the centre.
    const float diagonal = std::sqrt(0.5f);
    for (const Row& row : std::vector<Row>{
             {"unturned", IdentityQuat(), {1.0f, 0.0f}},
             {"forward up the screen", LookingAlong({0.0f, 1.0f}), {0.0f, -1.0f}},
             {"forward to the left", LookingAlong({-1.0f, 0.0f}), {-1.0f, 0.0f}},
             {"forward down and right", LookingAlong({1.0f, -1.0f}), {diagonal, diagonal}},
             {"turned a quarter about z",
              glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 0.0f, 1.0f)),
              {0.0f, -1.0f}}}) {
        SCOPED_TRACE(row.what);
        Place(Vec2(270.0f, 480.0f), row.rotation);
        ASSERT_EQ(ui.vertices().size(), 6u);
        const Vec2 center = Center();
        EXPECT_NEAR(center.x, 270.0f, 1e-3f);
        EXPECT_NEAR(center.y, 480.0f, 1e-3f);
        const Vec2 tip = Tip() - center;
        // The tip is half the 64 px width from the centre.
        EXPECT_NEAR(tip.x, 32.0f * row.tipDirection.x, 1e-3f);
        EXPECT_NEAR(tip.y, 32.0f * row.tipDirection.y, 1e-3f);
        EXPECT_NEAR(glm::distance(Corner(-1, -1), Corner(1, 1)), 64.0f * std::sqrt(2.0f), 1e-3f)
            << "turning keeps the size";
    }
}

TEST_F(UiPivotTest, APictureWhollyOffScreenDrawsNothingOneOverTheEdgeStillDoes) {
    struct Row {
        const char* what;
        Vec2 at;
        Quat rotation;
        std::size_t vertices;
    };
    // Upright at x = -40 the picture spans -72 to -8 and is dropped. Turned by 45 degrees its
    // corner reaches 32 × √2, about 45.3 px, to x = 5.3, so the off-screen check has to use the
    // turned corners. A pivot at y = 1000 is centred at -40 on the screen, again 8 px short of the
    // edge.
    for (const Row& row :
         std::vector<Row>{{"parked far away", {5400.0f, 9600.0f}, IdentityQuat(), 0},
                          {"half over the left edge", {0.0f, 480.0f}, IdentityQuat(), 6},
                          {"just past the left edge", {-40.0f, 480.0f}, IdentityQuat(), 0},
                          {"there, but its turned corner reaches in",
                           {-40.0f, 480.0f},
                           LookingAlong({1.0f, 1.0f}),
                           6},
                          {"just above the top", {270.0f, 1000.0f}, IdentityQuat(), 0}}) {
        Place(row.at, row.rotation);
        EXPECT_EQ(ui.vertices().size(), row.vertices) << row.what;
    }
}

}  // namespace
}  // namespace platform
