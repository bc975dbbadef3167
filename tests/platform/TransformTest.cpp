// World values of transforms are cached; every change of a transform or of a parent must reach
// everything below it, however the values were read before.
#include "platform/Transform.h"

#include <gtest/gtest.h>

#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/SphereCollider.h"
#include "platform/World.h"

namespace platform {
namespace {

// Strict distance check: it absorbs the float rounding that rotations bring in, and a NaN anywhere
// makes it false, so a broken matrix fails the test.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::distance(a, b) < 1e-4f;
}

// A chain of three objects, root, arm and hand, with the hand starting at world (1, 0, 2). The
// members are public because the step lambdas below reach them through a TransformTest&, which a
// test's derived class could not do if they were protected.
class TransformTest : public ::testing::Test {
  public:
    void SetUp() override {
        root = world.CreateObject("Root");
        arm = world.CreateObject("Arm", root);
        hand = world.CreateObject("Hand", arm);
        arm->transform().SetLocalPosition(Vec3(0, 0, 2));
        hand->transform().SetLocalPosition(Vec3(1, 0, 0));
    }
    World world;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
};

TEST_F(TransformTest, ReadingWorldValuesTwiceAndThenMovingAnAncestorGivesTheNewValues) {
    // Read everything first, so that every level has cached values.
    ASSERT_TRUE(Near(hand->transform().position(), Vec3(1, 0, 2)));
    ASSERT_TRUE(Near(hand->transform().position(), Vec3(1, 0, 2)));
    (void)hand->transform().rotation();
    (void)hand->transform().worldToLocal();

    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and get the fixture as
        // their argument.
        void (*change)(TransformTest&);
        Vec3 hand;
    };
    // The steps build on each other, so their order matters. The quarter turn takes the hand's
    // offset from the root, (1, 0, 2), to (2, 0, -1), and the root at x = 5 makes it (7, 0, -1).
    // In the last step the arm keeps (7, 0, 0), its turn and its scale as local values; the hand's
    // offset (3, 1, 4) turns once more to (4, 1, -3), and the root at x = -9 gives (-5, 1, -3).
    const Step steps[] = {
        {"the root moves",
         [](TransformTest& t) { t.root->transform().SetLocalPosition(Vec3(5, 0, 0)); },
         Vec3(6, 0, 2)},
        {"the root turns a quarter about y",
         [](TransformTest& t) {
             t.root->transform().SetLocalRotation(QuatFromEulerDegrees(Vec3(0, 90, 0)));
         },
         Vec3(7, 0, -1)},
        {"the arm is scaled", [](TransformTest& t) { t.arm->transform().SetLocalScale(Vec3(2)); },
         Vec3(7, 0, -2)},
        {"the hand moves to a world point",
         [](TransformTest& t) { t.hand->transform().SetPosition(Vec3(3, 1, 4)); }, Vec3(3, 1, 4)},
        {"the arm leaves the root, keeping its world place",
         [](TransformTest& t) { t.arm->SetParent(nullptr, true); }, Vec3(3, 1, 4)},
        {"the root moves again: the hand no longer follows",
         [](TransformTest& t) { t.root->transform().SetLocalPosition(Vec3(-9, 0, 0)); },
         Vec3(3, 1, 4)},
        {"the arm joins the root without keeping its world place",
         [](TransformTest& t) { t.arm->SetParent(t.root, false); }, Vec3(-5, 1, -3)},
    };
    // The reads in each round ask for the hand's values again, so the next change meets values
    // that were already read and not a fresh hierarchy.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this);
        const Vec3 p = hand->transform().position();
        EXPECT_TRUE(Near(p, step.hand)) << p.x << ", " << p.y << ", " << p.z;
        // The cached inverse and matrix agree with the position just read.
        EXPECT_TRUE(Near(hand->transform().InverseTransformPoint(p), Vec3(0)));
        EXPECT_TRUE(Near(Vec3(hand->transform().localToWorld()[3]), p));
        // A root object has no parent rotation to apply. The absolute dot product is compared
        // because q and -q are the same rotation.
        const Quat expected = hand->parent() ? hand->parent()->transform().rotation() *
                                                   hand->transform().localRotation()
                                             : hand->transform().localRotation();
        EXPECT_GT(std::abs(glm::dot(hand->transform().rotation(), expected)), 1.0f - 1e-5f);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A box collider keeps its world box between physics steps; every change that moves or reshapes it
// must show in the next answer, whichever object changed.
TEST_F(TransformTest, ABoxColliderWorldBoxFollowsEveryChangeAfterBeingRead) {
    BoxCollider* box = hand->AddComponent<BoxCollider>();
    box->size = Vec3(2.0f);
    // Asks the collider anew on each call and returns a copy, so no check looks at an older box.
    const auto Bounds = [&] { return box->WorldGeometry().bounds; };
    // Centre (1, 0, 2) minus half the size, 1 on each axis.
    ASSERT_TRUE(Near(Bounds().min, Vec3(0, -1, 1)));
    ASSERT_TRUE(Near(Bounds().min, Vec3(0, -1, 1)));  // read twice: the kept answer

    root->transform().SetLocalPosition(Vec3(10, 0, 0));
    EXPECT_TRUE(Near(Bounds().min, Vec3(10, -1, 1))) << "an ancestor moved";
    box->size = Vec3(4.0f);
    EXPECT_TRUE(Near(Bounds().min, Vec3(9, -2, 0))) << "the size changed";
    box->center = Vec3(0, 2, 0);
    EXPECT_TRUE(Near(Bounds().min, Vec3(9, 0, 0))) << "the centre moved";
    // The scale halves both the hand's offset from the arm and the box: the centre becomes (10.5,
    // 1, 2) and the half size 1.
    arm->transform().SetLocalScale(Vec3(0.5f));
    EXPECT_TRUE(Near(Bounds().min, Vec3(10.5f - 1.0f, 1.0f - 1.0f, 2.0f - 1.0f)))
        << "an ancestor was scaled";
    // Without keeping the world place, the hand's local position (1, 0, 0) becomes its world
    // position and the arm's scale is gone, so the half size is 2 again around (1, 2, 0).
    hand->SetParent(nullptr, false);
    EXPECT_TRUE(Near(Bounds().min, Vec3(1 - 2, 2 - 2, 0 - 2))) << "the object left its parent";
}

TEST_F(TransformTest, ASphereColliderWorldBallFollowsEveryChangeAfterBeingRead) {
    SphereCollider* ball = hand->AddComponent<SphereCollider>();
    ball->radius = 1.0f;
    const auto Bounds = [&] { return ball->WorldGeometry().bounds; };
    ASSERT_TRUE(Near(Bounds().min, Vec3(0, -1, 1)));
    ASSERT_TRUE(Near(Bounds().min, Vec3(0, -1, 1)));  // read twice: the kept answer

    // The second move comes before anything has read the result of the first; the answer must come
    // from the last position, 10 + 1 - 1 = 10 on x.
    root->transform().SetLocalPosition(Vec3(5, 0, 0));
    root->transform().SetLocalPosition(Vec3(10, 0, 0));
    EXPECT_TRUE(Near(Bounds().min, Vec3(10, -1, 1))) << "an ancestor moved twice, unread between";
    // A radius of 2 reaches as far as the box of size 4 above, so the expected corners from here
    // on are the same.
    ball->radius = 2.0f;
    EXPECT_TRUE(Near(Bounds().min, Vec3(9, -2, 0))) << "the radius changed";
    ball->center = Vec3(0, 2, 0);
    EXPECT_TRUE(Near(Bounds().min, Vec3(9, 0, 0))) << "the centre moved";
    arm->transform().SetLocalScale(Vec3(0.5f));
    EXPECT_TRUE(Near(Bounds().min, Vec3(10.5f - 1.0f, 1.0f - 1.0f, 2.0f - 1.0f)))
        << "an ancestor was scaled";
    hand->SetParent(nullptr, false);
    EXPECT_TRUE(Near(Bounds().min, Vec3(1 - 2, 2 - 2, 0 - 2))) << "the object left its parent";
}

}  // namespace
}  // namespace platform
