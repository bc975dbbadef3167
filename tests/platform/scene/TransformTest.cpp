// World values of transforms are cached; every change of a transform or of a parent must reach
// everything below it, however the values were read before.
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/app/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// An absolute tolerance on the distance, so it suits the small coordinates used with it. A NaN in
// either vector makes the comparison false and the check fails.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::distance(a, b) < 1e-4f;
}

// A chain of three objects, Root above Arm above Hand, so that a change can be made two levels,
// one level or no level above the hand that is read. The members are public because the tables of
// steps hold plain function pointers: their lambdas capture nothing and reach the objects through
// a TransformTest reference, which protected members would not allow.
class TransformTest : public ::testing::Test {
  public:
    void SetUp() override {
        root = world.CreateObject("Root");
        arm = world.CreateObject("Arm", root);
        hand = world.CreateObject("Hand", arm);
        // With the root left at the origin, these offsets put the hand at (1, 0, 2) in the world,
        // the start of the worked positions in the tests below.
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
    // The repeated read must give the same answer when the value is already cached.
    ASSERT_TRUE(Near(hand->transform().position(), Vec3(1, 0, 2)));
    (void)hand->transform().rotation();
    (void)hand->transform().worldToLocal();

    // One change and the world position of the hand expected after it.
    struct Step {
        const char* what;
        void (*change)(TransformTest&);
        Vec3 hand;
    };
    // The steps build on each other, so their order matters and a new one in the middle shifts the
    // expected values after it. Setting the hand to (3, 1, 4) leaves it at local (-2, 0.5, -2)
    // under the turned and doubled arm. Leaving the root gives the arm the local position (7, 0,
    // 0) and the quarter turn. Joining the root again without keeping the place applies the root's
    // turn once more: (3, 1, 4) becomes (4, 1, -3), and the root at x = -9 makes it (-5, 1, -3).
    const Step steps[] = {
        {"the root moves",
         [](TransformTest& t) { t.root->transform().SetLocalPosition(Vec3(5, 0, 0)); },
         Vec3(6, 0, 2)},
        {"the root turns a quarter about y",
         [](TransformTest& t) {
             // A quarter turn about y takes (x, y, z) to (z, y, -x). The hand's offset from the
             // root, (1, 0, 2), becomes (2, 0, -1), and the root at x = 5 gives (7, 0, -1).
             // Doubling the arm next stretches only the hand's offset from the arm, which moves z
             // on to -2.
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
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this);
        const Vec3 p = hand->transform().position();
        EXPECT_TRUE(Near(p, step.hand)) << p.x << ", " << p.y << ", " << p.z;
        // The cached inverse and matrix agree with the position just read.
        EXPECT_TRUE(Near(hand->transform().InverseTransformPoint(p), Vec3(0)));
        // Column 3 of the matrix is its translation.
        EXPECT_TRUE(Near(Vec3(hand->transform().localToWorld()[3]), p));
        // After the arm leaves the root the hand still has a parent, so the first branch is the
        // one these steps take; the other covers a hand at the top level.
        const Quat expected = hand->parent() ? hand->parent()->transform().rotation() *
                                                   hand->transform().localRotation()
                                             : hand->transform().localRotation();
        // A quaternion and its negative are the same rotation, so the dot product is compared by
        // its absolute value, which is 1 for equal rotations.
        EXPECT_GT(std::abs(glm::dot(hand->transform().rotation(), expected)), 1.0f - 1e-5f);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The world values as GLM's operators give them from the chain of local values: what the cached
// values must equal bit for bit, so that a run plays out the same however they are cached and
// computed.
Mat4 ReferenceMatrix(const Transform& t) {
    // The grouping is part of the reference: the local matrix is multiplied out first and the
    // parent's matrix is applied to the result. Floating-point products are not associative, so
    // another grouping may differ in the last bits and fail the exact comparison.
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) *
                       glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
    return t.parent() ? ReferenceMatrix(*t.parent()) * local : local;
}
Vec3 ReferencePosition(const Transform& t) {
    // A top-level position is returned untouched. Sent through a matrix, a -0 could come out as
    // +0, which the bitwise comparison tells apart.
    return t.parent() ? Vec3(ReferenceMatrix(*t.parent()) * Vec4(t.localPosition(), 1.0f))
                      : t.localPosition();
}
Quat ReferenceRotation(const Transform& t) {
    return t.parent() ? ReferenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vec3 ReferenceScale(const Transform& t) {
    // Scales multiply component by component, with no regard to the rotations between the levels.
    return t.parent() ? ReferenceScale(*t.parent()) * t.localScale() : t.localScale();
}

// Stricter than ==: +0 and -0 differ, while a NaN equals one with the same bits. T must have no
// padding, since memcmp would compare that too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every world value of `t` (and, through the same calls, of its ancestors) against the reference.
void ExpectExactWorldValues(const Transform& t) {
    EXPECT_TRUE(SameBits(t.position(), ReferencePosition(t))) << "position";
    EXPECT_TRUE(SameBits(t.rotation(), ReferenceRotation(t))) << "rotation";
    EXPECT_TRUE(SameBits(t.lossyScale(), ReferenceScale(t))) << "scale";
    EXPECT_TRUE(SameBits(t.localToWorld(), ReferenceMatrix(t))) << "matrix";
    EXPECT_TRUE(SameBits(t.worldToLocal(), glm::inverse(ReferenceMatrix(t)))) << "inverse";
    const Vec3 p(0.25f, -3.0f, 7.5f);
    // Transforming a point must also match exactly, whichever cached matrix it goes through.
    EXPECT_TRUE(SameBits(t.TransformPoint(p), Vec3(ReferenceMatrix(t) * Vec4(p, 1.0f))));
    EXPECT_TRUE(SameBits(t.InverseTransformPoint(p),
                         Vec3(glm::inverse(ReferenceMatrix(t)) * Vec4(p, 1.0f))));
}

TEST_F(TransformTest, WorldValuesAreExactlyWhatTheChainOfLocalValuesGives) {
    // The local values of one object, with the turn as Euler angles in degrees.
    struct Pose {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    // Signed zeros, tiny and huge values, and turns that leave zeros in the matrices.
    const Pose poses[][3] = {
        {{Vec3(0.0f), Vec3(0.0f), Vec3(1.0f)},
         {Vec3(-0.0f, 0.0f, -0.0f), Vec3(0, 90, 0), Vec3(1.0f)},
         {Vec3(1e-40f, -0.0f, 3.0f), Vec3(180, 0, 0), Vec3(-1.0f, 1.0f, 1.0f)}},
        {{Vec3(12.5f, -3.25f, 1e7f), Vec3(33, -71, 12), Vec3(0.1f, 3.0f, 0.7f)},
         {Vec3(-0.3f, 1e-3f, 2.0f), Vec3(-90, 45, 0), Vec3(2.0f)},
         {Vec3(1.0f / 3.0f, 2.0f / 3.0f, -5.0f), Vec3(1, 2, 3), Vec3(1e-3f, 1e3f, 1.0f)}},
    };
    for (const auto& chain : poses) {
        // In the order of the poses of a chain: the root takes the first, the arm the second, the
        // hand the third.
        GameObject* objects[] = {root, arm, hand};
        for (int i = 0; i < 3; ++i) {
            objects[i]->transform().SetLocalPosition(chain[i].position);
            objects[i]->transform().SetLocalRotation(QuatFromEulerDegrees(chain[i].euler));
            objects[i]->transform().SetLocalScale(chain[i].scale);
        }
        // Checked only once the whole chain is set. In the second round the objects still hold
        // world values read in the first, so the setters must have made those stale.
        for (GameObject* o : objects) {
            // The loop variable is a reference to an element of the table, so the subtraction
            // gives the index of the chain.
            SCOPED_TRACE(std::string(o->name()) + " of chain " + std::to_string(&chain - poses));
            ExpectExactWorldValues(o->transform());
        }
    }
}

// What a change of the hand may alter, by kind, as the reference gives it.
enum Kind : unsigned { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8 };
struct Snapshot {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Mat4 matrix;
};
// Built from local values and parents alone, so taking a snapshot asks for none of the world
// values whose caching is under test.
Snapshot Reference(const Transform& t) {
    return {ReferencePosition(t), ReferenceRotation(t), ReferenceScale(t), ReferenceMatrix(t)};
}
// The kinds that differ, as a mask: a change of position and matrix alone gives 1 | 8 = 9.
unsigned Altered(const Snapshot& a, const Snapshot& b) {
    return (SameBits(a.position, b.position) ? 0u : kPosition) |
           (SameBits(a.rotation, b.rotation) ? 0u : kRotation) |
           (SameBits(a.scale, b.scale) ? 0u : kScale) |
           (SameBits(a.matrix, b.matrix) ? 0u : kMatrix);
}

// Each change marks stale only what it can alter; whichever values were read before it, every
// value afterwards is the exact one, and a change that alters a value read before it moves the
// version (so that what was derived from that value is redone).
TEST_F(TransformTest, EveryChangeReachesWhatItAltersWhicheverValuesWereReadBefore) {
    // The holder stands away from the root, so moving the arm between the two with its local
    // values kept does displace the hand.
    world.CreateObject("Holder", root)->transform().SetLocalPosition(Vec3(0, 5, 0));
    struct Read {
        const char* what;
        void (*read)(const Transform&);
        // The kinds whose alteration spoils what was read. The inverse counts as the matrix it is
        // derived from.
        unsigned kinds;
    };
    const Read reads[] = {
        {"the position", [](const Transform& t) { (void)t.position(); }, kPosition},
        {"the rotation", [](const Transform& t) { (void)t.rotation(); }, kRotation},
        {"the scale", [](const Transform& t) { (void)t.lossyScale(); }, kScale},
        {"the matrix", [](const Transform& t) { (void)t.localToWorld(); }, kMatrix},
        {"the inverse", [](const Transform& t) { (void)t.worldToLocal(); }, kMatrix},
        {"everything",
         [](const Transform& t) {
             (void)t.position();
             (void)t.rotation();
             (void)t.lossyScale();
             (void)t.worldToLocal();
         },
         kPosition | kRotation | kScale | kMatrix},
    };
    struct Change {
        const char* what;
        void (*apply)(TransformTest&, float);
    };
    const Change changes[] = {
        {"the root moves",
         [](TransformTest& t, float x) { t.root->transform().SetLocalPosition(Vec3(x, 0, 1)); }},
        {"the root turns",
         [](TransformTest& t, float x) {
             t.root->transform().SetLocalRotation(QuatFromEulerDegrees(Vec3(0, x, 0)));
         }},
        {"the root is scaled",
         [](TransformTest& t, float x) { t.root->transform().SetLocalScale(Vec3(x * 0.1f)); }},
        {"the arm moves",
         [](TransformTest& t, float x) { t.arm->transform().SetLocalPosition(Vec3(0, x, 2)); }},
        {"the arm turns",
         [](TransformTest& t, float x) {
             t.arm->transform().SetLocalRotation(QuatFromEulerDegrees(Vec3(x, 0, 0)));
         }},
        {"the arm is scaled",
         [](TransformTest& t, float x) {
             t.arm->transform().SetLocalScale(Vec3(1.0f, x * 0.1f, 2.0f));
         }},
        {"the arm changes parent",
         [](TransformTest& t, float) {
             GameObject* holder = t.world.Find("Root/Holder");
             // Switches back and forth, because the change runs once for each kind of read and
             // must be a real change of parent each time.
             t.arm->SetParent(t.arm->parent() == holder ? t.root : holder, false);
         }},
        {"the hand moves",
         [](TransformTest& t, float x) { t.hand->transform().SetLocalPosition(Vec3(x, 1, 0)); }},
        {"the hand moves to a world point",
         [](TransformTest& t, float x) { t.hand->transform().SetPosition(Vec3(1, x, -2)); }},
        {"the hand turns",
         [](TransformTest& t, float x) {
             t.hand->transform().SetLocalRotation(QuatFromEulerDegrees(Vec3(0, 0, x)));
         }},
        {"the hand turns to a world rotation",
         [](TransformTest& t, float x) {
             t.hand->transform().SetRotation(QuatFromEulerDegrees(Vec3(x, x, 0)));
         }},
        {"the hand is scaled",
         [](TransformTest& t, float x) { t.hand->transform().SetLocalScale(Vec3(x * 0.1f)); }},
    };
    const Transform& t = hand->transform();
    // Raised by one before each change and never reset, so no setter is given the value it was
    // given the round before.
    float x = 3.0f;
    for (const Read& read : reads) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(read.what) + " read, then " + change.what);
            // Everything stale first, then only this read.
            root->transform().SetLocalRotation(QuatFromEulerDegrees(Vec3(x, 2 * x, 0)));
            read.read(t);
            const Snapshot before = Reference(t);
            // Taken after the root was turned and the value read, so a different version later can
            // come only from the change.
            const std::uint32_t version = t.version();

            change.apply(*this, x += 1.0f);

            const unsigned altered = Altered(before, Reference(t));
            // A change that altered nothing would make the checks below pass without testing
            // anything.
            ASSERT_NE(altered, 0u) << "every change alters the hand";
            // The version is held to nothing when only unread kinds were altered. Scaling the hand
            // alters scale and matrix, 4 | 8 = 12; if only the position, 1, was read, the masks do
            // not meet and the version may stay.
            if (altered & read.kinds) {
                EXPECT_NE(t.version(), version) << "a value read was altered";
            }
            ExpectExactWorldValues(t);
            // The arm lies between the root and the hand, so it must be right as well after the
            // reads made through the hand.
            ExpectExactWorldValues(arm->transform());
        }
    }
}

// A collider keeps its world shape between physics steps; every change that moves or reshapes it
// must show in the next answer, whichever object changed. A box and a ball of the same extent sit
// on one object and must answer alike.
TEST_F(TransformTest, AColliderWorldShapeFollowsEveryChangeAfterBeingRead) {
    BoxCollider* box = hand->AddComponent<BoxCollider>();
    SphereCollider* ball = hand->AddComponent<SphereCollider>();
    box->size = Vec3(2.0f);
    ball->radius = 1.0f;
    // Checks the lower corner of the bounds of both shapes, which moves with the centre as well as
    // with the extent.
    const auto Expect = [&](const Vec3& min, const char* change) {
        EXPECT_TRUE(Near(box->WorldGeometry().bounds.min, min)) << "box: " << change;
        EXPECT_TRUE(Near(ball->WorldGeometry().bounds.min, min)) << "ball: " << change;
    };
    // The hand is at (1, 0, 2) and both shapes reach 1 from their centre: half the box's size of
    // 2, and the ball's radius.
    Expect(Vec3(0, -1, 1), "first read");
    Expect(Vec3(0, -1, 1), "read twice: the kept answer");

    root->transform().SetLocalPosition(Vec3(5, 0, 0));
    // With no read between the moves, an answer that took in only the first would have its corner
    // at x = 5 instead of 10.
    root->transform().SetLocalPosition(Vec3(10, 0, 0));
    Expect(Vec3(10, -1, 1), "an ancestor moved twice, unread between");
    // These assignments touch no transform, so a shape renewed only when a transform changes would
    // still give the old corner (10, -1, 1).
    box->size = Vec3(4.0f);
    ball->radius = 2.0f;
    Expect(Vec3(9, -2, 0), "the size changed");
    box->center = Vec3(0, 2, 0);
    ball->center = Vec3(0, 2, 0);
    Expect(Vec3(9, 0, 0), "the centre moved");
    arm->transform().SetLocalScale(Vec3(0.5f));
    // The halved arm brings the hand to x = 10.5, the centre's offset from 2 to 1 and the reach
    // from 2 to 1.
    Expect(Vec3(10.5f - 1.0f, 1.0f - 1.0f, 2.0f - 1.0f), "an ancestor was scaled");
    hand->SetParent(nullptr, false);
    // The hand keeps its local position (1, 0, 0) but loses the arm's scale, so offset and reach
    // are 2 again.
    Expect(Vec3(1 - 2, 2 - 2, 0 - 2), "the object left its parent");
}

}  // namespace
}  // namespace platform
