// How a follower trails its target: each follow mode's step for position and rotation, the moment
// of each update mode, and a capped move that arrives and stays.
#include "items/Follower.h"

#include <gtest/gtest.h>

#include <string>

#include "items/CarrierFixture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace gf {
namespace {

using platform::Vec3;
using test::Near;
using test::Yaw;

std::string Name(FollowMode mode) {
    return platform::EnumNames<FollowMode>::names[static_cast<int>(mode)];
}
std::string Name(UpdateMode mode) {
    return platform::EnumNames<UpdateMode>::names[static_cast<int>(mode)];
}

class FollowerTest : public test::CarrierTest {
  protected:
    // The follower at (10, 0, 0) facing +Z; the target at (0, 0, 10), turned 90° to the right.
    void Scene(const test::Json& follower) {
        test::Json component = {{"type", "Follower"}, {"_followTarget", "Target"}};
        component.update(follower);
        Load(test::Json::array(
            {{{"name", "Target"}, {"position", {0, 0, 10}}, {"rotation", {0, 90, 0}}},
             {{"name", "Follower"}, {"position", {10, 0, 0}}, {"components", {component}}}}));
    }
    platform::Transform& Follower() { return Obj("Follower").transform(); }
};

struct PositionCase {
    FollowMode mode;
    float speed;
    float maxDeltaPos;
    Vec3 afterOneFrame;
};

TEST_F(FollowerTest, EachModeClosesTheGapToTheTargetPositionItsOwnWay) {
    const float diagonal = 10.0f / std::sqrt(2.0f);
    const float oneStep = 1.0f / std::sqrt(2.0f);
    const PositionCase cases[] = {
        // Half of the way (speed × frame time = 32 / 64).
        {FollowMode::LERP, 32.0f, 0.0f, Vec3(5, 0, 5)},
        // Half of the angle at the same length.
        {FollowMode::SLERP, 32.0f, 0.0f, Vec3(diagonal, 0, diagonal)},
        // Clamped: twice the way is just the target.
        {FollowMode::SLERP, 128.0f, 0.0f, Vec3(0, 0, 10)},
        // Unclamped: twice the angle swings past it.
        {FollowMode::SLERPUNCLAMPED, 128.0f, 0.0f, Vec3(-10, 0, 0)},
        // One unit (64 units per second for 1/64 s) along the straight line.
        {FollowMode::MOVETOWARDS, 1.0f, 64.0f, Vec3(10 - oneStep, 0, oneStep)},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(Name(c.mode) + " at speed " + std::to_string(c.speed));
        world.DestroyAll();
        Scene({{"_updateMode", "UPDATE"},
               {"_followMode", Name(c.mode)},
               {"_isMove", true},
               {"_speed", c.speed},
               {"_maxDeltaPos", c.maxDeltaPos}});
        ExactFrames(1);
        EXPECT_TRUE(Near(Follower().position(), c.afterOneFrame));
        EXPECT_TRUE(Near(Follower().rotation(), Yaw(0))) << "rotation is off";
    }
}

struct RotationCase {
    FollowMode mode;
    float speed;
    float maxDeltaRot;
    float yawAfterOneFrame;
};

TEST_F(FollowerTest, EachModeTurnsTowardsTheTargetRotationItsOwnWay) {
    const RotationCase cases[] = {
        {FollowMode::LERP, 32.0f, 0.0f, 45.0f},
        {FollowMode::LERP, 128.0f, 0.0f, 90.0f},
        {FollowMode::SLERP, 32.0f, 0.0f, 45.0f},
        {FollowMode::SLERPUNCLAMPED, 96.0f, 0.0f, 135.0f},
        // 640 degrees per second for 1/64 s.
        {FollowMode::MOVETOWARDS, 1.0f, 640.0f, 10.0f},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(Name(c.mode) + " at speed " + std::to_string(c.speed));
        world.DestroyAll();
        Scene({{"_updateMode", "UPDATE"},
               {"_followMode", Name(c.mode)},
               {"_isRotate", true},
               {"_speed", c.speed},
               {"_maxDeltaRot", c.maxDeltaRot}});
        ExactFrames(1);
        EXPECT_TRUE(Near(Follower().rotation(), Yaw(c.yawAfterOneFrame)));
        EXPECT_TRUE(Near(Follower().position(), Vec3(10, 0, 0))) << "moved without _isMove";
    }
}

TEST_F(FollowerTest, MoveTowardsReachesATargetOneUnitAwayAfterHalfASecondAndStaysOnIt) {
    Load(R"([{ "name": "Target", "position": [1, 0, 0] },
             { "name": "Follower", "components": [{ "type": "Follower", "_followTarget": "Target",
                 "_updateMode": "UPDATE", "_followMode": "MOVETOWARDS", "_isMove": true,
                 "_maxDeltaPos": 2 }] }])");
    ExactFrames(31);
    EXPECT_GT(glm::length(Follower().position() - Vec3(1, 0, 0)), 0.02f) << "arrived early";
    ExactFrames(1);
    EXPECT_TRUE(Near(Follower().position(), Vec3(1, 0, 0), 1e-5f));
    ExactFrames(32);
    EXPECT_EQ(Follower().position(), Vec3(1, 0, 0));
}

struct MomentCase {
    UpdateMode mode;
    float movedInOneFrame;  // at one unit per second, in a frame of 0.05 s
};

TEST_F(FollowerTest, EachUpdateModeMovesAtItsMomentWithItsClock) {
    const MomentCase cases[] = {
        // Two physics steps of 0.02 s fit in the frame.
        {UpdateMode::FIXEDUPDATE, 0.04f},
        {UpdateMode::UPDATE, 0.05f},
        {UpdateMode::LATEUPDATE, 0.05f},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(Name(c.mode));
        world.DestroyAll();
        Scene({{"_updateMode", Name(c.mode)},
               {"_followMode", "MOVETOWARDS"},
               {"_isMove", true},
               {"_maxDeltaPos", 1.0f}});
        const Vec3 start = Follower().position();
        world.Step(0.05f);  // one long frame
        EXPECT_NEAR(glm::length(Follower().position() - start), c.movedInOneFrame, 1e-4f);
    }
}

// Moves its object one unit along x in every frame's routine pass, between Update and LateUpdate.
struct Walker : platform::Component {
    void Start() override { StartRoutine(Walk()); }
    platform::Routine Walk() {
        for (;;) {
            transform().SetPosition(transform().position() + Vec3(1, 0, 0));
            co_await platform::Wait::NextFrame();
        }
    }
};

TEST_F(FollowerTest, AfterTheUpdatesAFollowerSeesWhereTheTargetWentThisFrame) {
    for (UpdateMode mode : {UpdateMode::UPDATE, UpdateMode::LATEUPDATE}) {
        SCOPED_TRACE(Name(mode));
        world.DestroyAll();
        // Share 1: each follow lands on the target.
        Scene({{"_updateMode", Name(mode)}, {"_isMove", true}, {"_speed", 64.0f}});
        Obj("Target").AddComponent<Walker>();
        ExactFrames(3);
        const float targetX = Obj("Target").transform().position().x;
        const float lag = mode == UpdateMode::LATEUPDATE ? 0.0f : 1.0f;
        EXPECT_NEAR(Follower().position().x, targetX - lag, 1e-4f);
    }
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// A bounded follower closes in on the nearest point of its box: the camera rig stays over the
// room while the player walks along a wall, and follows freely inside.
TEST_F(FollowerTest, ABoundedFollowerStopsAtTheEdgeOfItsBox) {
    Scene({{"_updateMode", "UPDATE"},
           {"_followMode", "LERP"},
           {"_isMove", true},
           {"_speed", 1000},
           {"_isBounded", true},
           {"_boundsMin", {-5, 0, -5}},
           {"_boundsMax", {5, 0, 4}}});
    struct Case {
        Vec3 target;
        Vec3 reached;
    };
    for (const Case& c : {Case{{0, 0, 10}, {0, 0, 4}}, Case{{2, 0, 1}, {2, 0, 1}},
                          Case{{-9, 3, -9}, {-5, 0, -5}}, Case{{7, 0, 0}, {5, 0, 0}}}) {
        Obj("Target").transform().SetPosition(c.target);
        ExactFrames(3);
        EXPECT_TRUE(Near(Follower().position(), c.reached))
            << c.target.x << ", " << c.target.y << ", " << c.target.z;
    }
}

}  // namespace
}  // namespace gf
