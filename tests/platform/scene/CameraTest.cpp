#include "platform/scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
  public:
    void SetUp() override {
        world.SetScreenSize(Vec2(800.0f, 600.0f));
        eye = world.CreateObject("Eye");
        camera = eye->AddComponent<Camera>();
    }
    World world;
    GameObject* eye = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, APointStraightAheadIsAtTheScreenCentreAtItsDistance) {
    eye->transform().SetPosition(Vec3(1, 2, 3));
    ExpectNear(camera->WorldToScreenPoint(Vec3(1, 2, 13)), Vec3(400, 300, 10), 1e-3f);

    // +X local is screen right, +Y local is up (smaller y), behind is negative distance.
    const Vec3 right = camera->WorldToScreenPoint(Vec3(2, 2, 13));
    const Vec3 above = camera->WorldToScreenPoint(Vec3(1, 3, 13));
    EXPECT_GT(right.x, 400.0f);
    EXPECT_LT(above.y, 300.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(1, 2, -2)).z, -5.0f, 1e-4f);

    // The top edge of the screen is half the vertical field of view up.
    const float up = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(1, 2 + up, 13)).y, 0.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughRaysForAnyPose) {
    struct Pose {
        Vec3 position;
        Vec3 euler;
        float fieldOfView;
    };
    const std::vector<Pose> poses = {
        {Vec3(0.0f), Vec3(0.0f), 60.0f},
        {Vec3(5, 12, -8), Vec3(40, 0, 0), 60.0f},     // looking down at the floor
        {Vec3(-3, 1, 2), Vec3(0, 90, 0), 35.0f},      // turned to +X
        {Vec3(0, 20, 0), Vec3(70, -135, 10), 90.0f},  // tilted and rolled
    };
    const std::vector<Vec2> pixels = {{400, 300}, {0, 0}, {800, 600}, {123, 456}, {799, 1}};
    for (const Pose& pose : poses) {
        eye->transform().SetPosition(pose.position);
        eye->transform().SetRotation(QuatFromEulerDegrees(pose.euler));
        camera->fieldOfView = pose.fieldOfView;
        for (const Vec2& pixel : pixels) {
            SCOPED_TRACE(testing::Message() << "pose " << &pose - poses.data() << ", pixel "
                                            << pixel.x << "," << pixel.y);
            Vec3 origin;
            Vec3 direction;
            camera->ScreenPointToRay(pixel, origin, direction);
            EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
            const Vec3 screen = camera->WorldToScreenPoint(origin + direction * 25.0f);
            EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
            EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
            // The ray starts on the near plane.
            EXPECT_NEAR(glm::dot(origin - pose.position, eye->transform().forward()),
                        camera->nearClip, 1e-4f);
        }
    }
}

TEST_F(CameraTest, TheMatricesProjectLikeWorldToScreenPoint) {
    eye->transform().SetPosition(Vec3(2, 5, -6));
    eye->transform().SetRotation(QuatFromEulerDegrees(Vec3(25, 30, 0)));
    const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (const Vec3& p : {Vec3(0.0f), Vec3(4, 1, 3), Vec3(-1, 6, 2)}) {
        const Vec4 clip = viewProjection * Vec4(p, 1.0f);
        const Vec3 ndc = Vec3(clip) / clip.w;
        const Vec3 screen = camera->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1.0f) * 400.0f, screen.x, 1e-2f);
        EXPECT_NEAR((1.0f - ndc.y) * 300.0f, screen.y, 1e-2f);
        EXPECT_NEAR(clip.w, screen.z, 1e-4f);  // view depth
    }
}

// The camera keeps what it read of its pose, lens and screen between calls; every change of any of
// them shows in the next answer. The probe point sits 2 m right, 1 m up and 10 m ahead of the
// camera as it stands after the change, so only an up-to-date projection puts it where expected.
TEST_F(CameraTest, EveryChangeOfPoseLensOrScreenShowsInTheNextProjection) {
    eye->SetParent(world.CreateObject("Rig"), false);
    GameObject* other = world.CreateObject("Other");
    other->transform().SetPosition(Vec3(-3, 4, 7));
    other->transform().SetRotation(QuatFromEulerDegrees(Vec3(10, 150, 0)));

    struct Step {
        const char* what;
        void (*change)(CameraTest&);
    };
    const Step steps[] = {
        {"as set up", [](CameraTest&) {}},
        {"the camera moves",
         [](CameraTest& t) { t.eye->transform().SetLocalPosition(Vec3(1, 2, 3)); }},
        {"the camera turns",
         [](CameraTest& t) {
             t.eye->transform().SetLocalRotation(QuatFromEulerDegrees(Vec3(20, 30, 0)));
         }},
        {"its parent moves",
         [](CameraTest& t) { t.world.Find("Rig")->transform().SetLocalPosition(Vec3(5, 0, -4)); }},
        {"its parent turns",
         [](CameraTest& t) {
             t.world.Find("Rig")->transform().SetLocalRotation(
                 QuatFromEulerDegrees(Vec3(0, -60, 0)));
         }},
        {"its parent is scaled",
         [](CameraTest& t) { t.world.Find("Rig")->transform().SetLocalScale(Vec3(2.0f)); }},
        {"the field of view narrows", [](CameraTest& t) { t.camera->fieldOfView = 35.0f; }},
        {"the screen changes size",
         [](CameraTest& t) { t.world.SetScreenSize(Vec2(540.0f, 960.0f)); }},
        {"it moves under another parent",
         [](CameraTest& t) { t.eye->SetParent(t.world.Find("Other"), false); }},
        {"it goes to the top level", [](CameraTest& t) { t.eye->SetParent(nullptr, false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this);
        const Transform& t = eye->transform();
        const Vec3 probe = t.position() + t.right() * 2.0f + t.up() * 1.0f + t.forward() * 10.0f;
        const Vec2 size = world.screenSize();
        const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const Vec3 expected((2.0f / (10.0f * tanHalf * size.x / size.y) + 1.0f) * 0.5f * size.x,
                            (1.0f - 1.0f / (10.0f * tanHalf)) * 0.5f * size.y, 10.0f);
        ExpectNear(camera->WorldToScreenPoint(probe), expected, 1e-2f);
        ExpectNear(camera->WorldToScreenPoint(probe), expected, 1e-2f);  // and as kept
    }
}

TEST_F(CameraTest, TheMainCameraIsTheLastEnabledOneStillEnabled) {
    EXPECT_EQ(world.mainCamera(), camera);
    GameObject* other = world.CreateObject("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(world.mainCamera(), second);
    second->SetEnabled(false);
    EXPECT_EQ(world.mainCamera(), camera) << "a close-up that goes hands the view back";

    // Rooms switching in either order end on the room that is shown.
    second->SetEnabled(true);
    eye->SetActive(false);
    EXPECT_EQ(world.mainCamera(), second);
    eye->SetActive(true);
    other->SetActive(false);
    EXPECT_EQ(world.mainCamera(), camera);

    world.Destroy(eye);
    world.FlushDestroyed();
    EXPECT_EQ(world.mainCamera(), nullptr);
}

TEST_F(CameraTest, AnOverlayCameraDoesNotTakeOverAsMain) {
    GameObject* other = world.CreateObject("Overlay");
    other->SetActive(false);
    Camera* overlay = other->AddComponent<Camera>();
    overlay->isMain = false;
    other->SetActive(true);
    EXPECT_EQ(world.mainCamera(), camera);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// With fitAspect, a screen narrower than it sees the same width as a screen of that aspect (its
// vertical field widens); a wider one keeps the vertical field.
TEST(CameraFitTest, ANarrowerScreenSeesTheWidthOfTheFitAspect) {
    World world;
    Camera& camera = *world.CreateObject("Eye")->AddComponent<Camera>();
    camera.fieldOfView = 45.0f;
    camera.fitAspect = 9.0f / 16.0f;
    // The x of a point at the right edge of a 9:16 screen's view, 10 m ahead.
    const float edge = 10.0f * std::tan(glm::radians(22.5f)) * (9.0f / 16.0f);
    struct Case {
        Vec2 screen;
        bool keepsWidth;
    };
    for (const Case& c :
         {Case{{540, 960}, true}, Case{{1080, 1920}, true}, Case{{1080, 2400}, true},
          Case{{720, 1280}, true}, Case{{1080, 1440}, false}}) {
        world.SetScreenSize(c.screen);
        const Vec3 right = camera.WorldToScreenPoint(Vec3(edge, 0, 10));
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        if (c.keepsWidth) {
            EXPECT_NEAR(right.x, c.screen.x, 0.05f) << "the same width is seen";
        } else {
            EXPECT_LT(right.x, c.screen.x - 10.0f) << "a wider screen sees more across";
            EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(), 45.0f);
        }
        // The projection matrix agrees with the point.
        const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(edge, 0, 10, 1);
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * c.screen.x, right.x, 0.05f);
    }
}

}  // namespace
}  // namespace platform
