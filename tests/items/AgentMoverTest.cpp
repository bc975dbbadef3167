// The movement layer over a navigation agent: direct moves one frame at a time (turning, speed,
// the reported velocity), walks to a destination and when they count as ended, and the settings
// it passes through to the agent.
#include "items/AgentMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "items/CarrierFixture.h"
#include "platform/nav/NavAgent.h"

namespace gf {
namespace {

using platform::Vec3;
using test::Near;
using test::Yaw;

// Moves its object's AgentMover in `direction` for `frames` frames, in Update, and notes the
// mover's current velocity right after, every frame.
struct Steer : platform::Component {
    Vec3 direction{0.0f};
    int frames = 0;
    std::vector<Vec3> velocities;

    void Awake() override { velocities.reserve(64); }
    void Update() override {
        auto* mover = gameObject().GetComponent<AgentMover>();
        if (frames > 0) {
            --frames;
            mover->Move(direction);
        }
        velocities.push_back(mover->CurrentVelocity());
    }
};

class AgentMoverTest : public test::CarrierTest {
  protected:
    // A walker at (-3, 0, -3) facing +Z: 4 m/s, turning 640° a second (10° a frame).
    void Scene(float stoppingDistance = 0.0f) {
        Load(test::Json::array({test::FloorWithWall(),
                                {{"name", "Walker"},
                                 {"position", {-3, 0, -3}},
                                 {"components",
                                  {{{"type", "NavAgent"},
                                    {"speed", 4},
                                    {"angularSpeed", 640},
                                    {"stoppingDistance", stoppingDistance},
                                    {"updateRotation", false}},
                                   {{"type", "AgentMover"}}}}}}));
        mover = &Get<AgentMover>("Walker");
        walker = &Obj("Walker").transform();
        ExactFrames(1);
    }
    Steer& SteerFor(Vec3 direction, int frames) {
        auto* steer = Obj("Walker").AddComponent<Steer>();
        steer->direction = direction;
        steer->frames = frames;
        return *steer;
    }

    platform::NavAgent& agent() { return Get<platform::NavAgent>("Walker"); }

    AgentMover* mover = nullptr;
    platform::Transform* walker = nullptr;
};

TEST_F(AgentMoverTest, ADirectMoveIsTheVelocityInItsOwnFrameAndTheNextThenTheAgentsIs) {
    Scene();
    // Pushing against the edge of the floor, just to the left: the agent itself stands still
    // there, while the pushes still report their own velocity.
    Steer& steer = SteerFor(Vec3(-1, 0, 0), 20);
    ExactFrames(16);
    const Vec3 atEdge = walker->position();
    ExactFrames(6);
    ASSERT_EQ(steer.velocities.size(), 22u);
    EXPECT_EQ(walker->position(), atEdge) << "not at the edge yet";
    EXPECT_TRUE(Near(steer.velocities[19], Vec3(-4, 0, 0))) << "the frame of the last push";
    EXPECT_TRUE(Near(steer.velocities[20], Vec3(-4, 0, 0))) << "the frame after it";
    EXPECT_TRUE(Near(steer.velocities[21], Vec3(0, 0, 0))) << "the agent's own, standing";
    EXPECT_TRUE(Near(mover->CurrentVelocity(), agent().velocity()));
}

TEST_F(AgentMoverTest, ADirectMoveWalksDirectionTimesSpeedAndTurnsAtTheAngularSpeed) {
    Scene();
    const Vec3 start = walker->position();
    // Half a unit long: half the speed, to the right of where it faces.
    SteerFor(Vec3(0.5f, 0, 0), 32);
    ExactFrames(1);
    EXPECT_TRUE(Near(walker->rotation(), Yaw(10))) << "10° in a frame";
    ExactFrames(8);
    EXPECT_TRUE(Near(walker->rotation(), Yaw(90)));
    ExactFrames(23);
    EXPECT_TRUE(Near(walker->rotation(), Yaw(90))) << "turned past the direction";
    EXPECT_TRUE(Near(walker->position(), start + Vec3(1, 0, 0), 0.01f)) << "2 m/s for 0.5 s";
}

TEST_F(AgentMoverTest, AZeroDirectionNeitherMovesNorTurnsNorCountsAsAMove) {
    Scene();
    const Vec3 start = walker->position();
    Steer& steer = SteerFor(Vec3(1e-6f, 0, 0), 10);
    ExactFrames(10);
    EXPECT_EQ(walker->position(), start);
    EXPECT_TRUE(Near(walker->rotation(), Yaw(0)));
    EXPECT_TRUE(Near(steer.velocities.back(), Vec3(0, 0, 0)));
}

TEST_F(AgentMoverTest, AWalkEndsWithinItsStoppingDistanceAndAFifthOfAMetre) {
    for (const float stopping : {0.0f, 1.0f}) {
        SCOPED_TRACE("stopping distance " + std::to_string(stopping));
        world.DestroyAll();
        Scene(stopping);
        mover->MoveToPos(Vec3(-3, 0, 1));
        ExactFrames(1);
        EXPECT_FALSE(mover->IsMoveEnd()) << "4 m to go";
        int frames = 0;
        while (!mover->IsMoveEnd() && frames < 5 * 64) {
            EXPECT_GE(agent().remainingDistance(), stopping + AgentMover::MoveEndTolerance);
            ExactFrames(1);
            ++frames;
        }
        EXPECT_TRUE(mover->IsMoveEnd()) << "never arrived";
        EXPECT_LT(agent().remainingDistance(), stopping + AgentMover::MoveEndTolerance);
        EXPECT_GT(frames, 32) << "4 m take most of a second";
    }
}

TEST_F(AgentMoverTest, StopMoveHaltsAWalkWhereTheWalkerStands) {
    Scene();
    mover->MoveToPos(Vec3(-3, 0, 3));
    ExactFrames(32);
    ASSERT_GT(glm::length(mover->CurrentVelocity()), 2.0f) << "under way";
    const Vec3 stoppedAt = walker->position();
    mover->StopMove();
    // It brakes, overshoots a little and comes back to where it was told to stop.
    ExactFrames(3 * 64);
    EXPECT_TRUE(mover->IsMoveEnd());
    EXPECT_LT(glm::length(mover->CurrentVelocity()), 0.05f);
    EXPECT_LT(glm::length(walker->position() - stoppedAt), AgentMover::MoveEndTolerance);
}

TEST_F(AgentMoverTest, SpeedAndPriorityAreTheAgents) {
    Scene();
    mover->SetMaxSpeed(2.5f);
    mover->SetPriority(10);
    EXPECT_EQ(agent().speed(), 2.5f);
    EXPECT_EQ(agent().avoidancePriority(), 10);
    EXPECT_EQ(mover->MaxSpeed(), 2.5f);
    EXPECT_EQ(mover->Priority(), 10);
}

}  // namespace
}  // namespace gf
