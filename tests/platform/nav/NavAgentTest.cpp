/*
 * Walks agents through a small walled room with a machine in its middle and checks where they go,
 * how fast, and what they report on the way. The walking tests build a room of their own, place
 * agents in it, give orders by destination or by hand, then step the world and read back position,
 * velocity and remaining distance. A destination is only asked for when it is set; its path is
 * found in a later step of the crowd, so the order of asking, stepping and reading matters.
 * Building or removing the mesh takes effect on the agents without a step. The last two tests need
 * no room: they hold the turning and length arithmetic against the C library.
 */
#include "platform/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavTestRoom.h"
#include "platform/nav/NavCrowd.h"

namespace platform {
namespace {

using navtest::Across;
using navtest::GapToMachine;
using navtest::kFrame;
using navtest::kMeshRadius;
using navtest::NavRoom;

TEST(NavAgentTest, WalksRoundTheMachineToTheFarSideAndSettlesThere) {
    struct Case {
        const char* what;
        float timeScale;
        float frame;  // real seconds a frame
    };
    // At time scale 4 a frame of 1/4 s is a whole second of game time: the crowd takes it in
    // short steps, or the agent would overshoot the end and swing round it for ever.
    const std::vector<Case> cases = {{"60 frames a second", 1.0f, kFrame},
                                     {"one second a frame", 4.0f, 0.25f}};
    // The loop ends at 12 s of game time or after 720 frames. In the second case a frame is 0.25 s
    // * 4 = 1 s, so about twelve frames are run and the gap and speed are sampled only at their
    // ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavRoom room;
        room.world.time().SetTimeScale(c.timeScale);
        NavAgent* agent = room.Agent("Walker", Vec3(-6, 0, 0));
        ASSERT_TRUE(agent->isOnNavMesh());
        const Vec3 goal(6, 0, 0);
        ASSERT_TRUE(agent->SetDestination(goal));
        // This must be read before the first Step, which finds the path and ends the waiting.
        EXPECT_TRUE(agent->pathPending()) << "paths are found in the crowd's next step";

        float closest = 1e9f;
        float fastest = 0.0f;
        float facing = 1.0f;  // the worst agreement of facing and heading while walking fast
        for (int frame = 0; frame < 12 * 60 && room.world.time().time() < 12.0; ++frame) {
            room.world.Step(c.frame);
            const Vec3 p = agent->transform().position();
            closest = std::min(closest, GapToMachine(p));
            const Vec3 v = agent->velocity();
            const float speed = std::hypot(v.x, v.z);
            fastest = std::max(fastest, speed);
            // The dot product over the speed is the cosine of the angle between facing and
            // heading. Speeds up to 3 are left out because setting off and braking give no steady
            // heading, and because a standing agent would mean a division by zero. The later bound
            // of 0.8 allows about 37 degrees.
            if (c.frame == kFrame && speed > 3.0f) {
                const Vec3 f = agent->transform().forward();
                facing = std::min(facing, (f.x * v.x + f.z * v.z) / speed);
            }
        }
        EXPECT_GE(closest, kMeshRadius - 0.05f) << "never into the machine";
        EXPECT_GT(fastest, 3.0f);
        EXPECT_LE(fastest, agent->speed() + 0.05f);
        if (c.frame == kFrame) {
            EXPECT_GT(facing, 0.8f) << "turns to face where it walks";
        }
        EXPECT_FALSE(agent->pathPending());
        // Arriving does not drop the path: the agent still has it while the distance left and the
        // velocity are close to zero.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_LT(Across(agent->transform().position(), goal), 0.05f);
        EXPECT_LT(agent->remainingDistance(), 0.05f);
        EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    }
}

TEST(NavAgentTest, AWalkerIsShownMovingEveryFrameBetweenTheCrowdsSteps) {
    // The crowd steers 30 times a second; at 60 frames a second the walker is shown half way
    // between steps, so it moves the same distance every frame at full speed.
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-8, 0, -6));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, -6)));
    // The measured stretch must lie between speeding up and braking. At the 3.5 m/s a new agent
    // walks, these 1.5 s and the 30 frames after them cover at most 7 m of the 16 m to the goal.
    room.Run(1.5f);  // up to speed
    float least = 1e9f;
    float most = 0.0f;
    Vec3 last = agent->transform().position();
    for (int frame = 0; frame < 30; ++frame) {
        room.world.Step(kFrame);
        const Vec3 now = agent->transform().position();
        least = std::min(least, Across(now, last));
        most = std::max(most, Across(now, last));
        last = now;
    }
    const float perFrame = agent->speed() * kFrame;
    // Both ends are bounded because an average would hide a stutter: a walker shown only at the
    // crowd's steps would move nothing in one frame and twice the distance in the next, so the
    // least would be 0 and the most double.
    EXPECT_NEAR(least, perFrame, 0.1f * perFrame);
    EXPECT_NEAR(most, perFrame, 0.1f * perFrame);
}

TEST(NavAgentTest, RemainingDistanceFollowsThePathRoundTheMachine) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-6, 0, 0));
    EXPECT_EQ(agent->remainingDistance(), 0.0f) << "no destination";
    agent->SetDestination(Vec3(6, 0, 0));
    // No path is known before the first step, so the distance is the straight line from x = -6 to
    // x = 6, through the machine.
    EXPECT_NEAR(agent->remainingDistance(), 12.0f, 0.05f) << "straight across while pending";

    std::vector<Vec3> corners;
    // The mesh is asked for the same path directly, which gives a length to compare with that does
    // not come from the agent.
    ASSERT_TRUE(room.surface->navMesh().FindPath(Vec3(-6, 0, 0), Vec3(6, 0, 0), corners));
    float around = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        around += Across(corners[i - 1], corners[i]);
    // Shows that the path really bends round the machine; at 12 m the check below could not tell
    // it from the straight line. It also fails if no corners came back, since the sum then stays
    // 0.
    ASSERT_GT(around, 13.0f);
    room.world.Step(kFrame);
    // One frame's walk is too short to turn a corner, so the straight line from the start stands
    // for the length walked along the path.
    const float walked = Across(agent->transform().position(), Vec3(-6, 0, 0));
    EXPECT_NEAR(agent->remainingDistance(), around - walked, 0.1f) << "round the machine";
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST(NavAgentTest, RemainingDistanceFollowsEachStepOfTheCrowdAndEachMoveByHand) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-8, 0, -6));
    ASSERT_TRUE(agent->SetDestination(Vec3(6, 0, -6)));
    room.Run(1.0f);  // at full speed on the straight stretch
    // Two frames hold one step of the crowd; asked in between, the distance must not lag it.
    for (int pair = 0; pair < 5; ++pair) {
        const float before = agent->remainingDistance();
        room.world.Step(kFrame);
        const float between = agent->remainingDistance();
        room.world.Step(kFrame);
        const float after = agent->remainingDistance();
        EXPECT_LE(after, between);
        EXPECT_LE(between, before);
        // A pair of frames is 1/30 s, so at 3.5 m/s the distance must fall by about 0.117 m. The
        // two checks above let it stand still within a frame but not grow.
        EXPECT_NEAR(before - after, agent->speed() * 2.0f * kFrame, 0.02f) << "pair " << pair;
    }
    const float walking = agent->remainingDistance();
    // No step is run between the moves and the questions, so the distance has to follow the move
    // itself. The goal lies towards +x: 0.5 m forward shortens it by 0.5, and 1 m back from there
    // leaves it 0.5 longer than at first.
    agent->Move(Vec3(0.5f, 0, 0));
    EXPECT_NEAR(agent->remainingDistance(), walking - 0.5f, 0.02f) << "moved on by hand";
    agent->Move(Vec3(-1.0f, 0, 0));
    EXPECT_NEAR(agent->remainingDistance(), walking + 0.5f, 0.02f) << "moved back by hand";
}

// The promise holds one way only. A true answer must be borne out by the measured path, while a
// false one may simply mean that it is not sure, so the test counts the true answers to show that
// they do come.
TEST(NavAgentTest, AWalkerIsSurelyFartherThanADistanceOnlyWhileItsPathIsAtLeastThatLong) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-6, 0, 0));
    EXPECT_FALSE(agent->surelyFartherThan(0.0f)) << "no destination";
    ASSERT_TRUE(agent->SetDestination(Vec3(6, 0, 0)));
    const float distances[] = {0.5f, 2.0f, 5.0f, 10.0f, 13.0f};
    int sure[5] = {};
    // Round the machine to the far side and at rest there.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        room.world.Step(kFrame);
        // Asked before the path is measured, then against the measure.
        bool farther[5];
        for (int i = 0; i < 5; ++i)
            farther[i] = agent->surelyFartherThan(distances[i]);
        const float remaining = agent->remainingDistance();
        for (int i = 0; i < 5; ++i) {
            // A false answer claims nothing and is passed over, even if the path turns out to be
            // longer than the distance.
            if (!farther[i])
                continue;
            ++sure[i];
            EXPECT_GE(remaining, distances[i]) << "frame " << frame;
        }
        if (agent->surelyFartherThan(remaining + 0.01f))
            ADD_FAILURE() << "once measured, never farther than the measure, frame " << frame;
    }
    // The fifth distance, 13 m, is left out: a true answer for it is checked above but not
    // demanded, as the way is 12 m straight across and only a little over 13 m round the machine.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(sure[i], 0) << "on the way it was surely farther than " << distances[i];
    EXPECT_FALSE(agent->surelyFartherThan(0.0f)) << "at rest at its destination";
}

TEST(NavAgentTest, StopsItsStoppingDistanceShortOfTheDestination) {
    for (const float stopping : {0.5f, 1.0f, 2.5f}) {
        SCOPED_TRACE(stopping);
        NavRoom room;
        NavAgent* agent = room.Agent("Walker", Vec3(-8, 0, -6));
        agent->SetStoppingDistance(stopping);
        const Vec3 goal(6, 0, -6);
        ASSERT_TRUE(agent->SetDestination(goal));
        room.Run(8.0f);
        const float gap = Across(agent->transform().position(), goal);
        // The margins differ by side: the agent may roll up to 0.15 m nearer than its stopping
        // distance but may halt at most 0.05 m too early. For 2.5 m the gap must lie between 2.35
        // and 2.55.
        EXPECT_GE(gap, stopping - 0.15f);
        EXPECT_LE(gap, stopping + 0.05f);
        // The remaining distance counts to the destination itself, not to the point where the
        // agent stops, so at rest it equals the gap and does not go to zero.
        EXPECT_NEAR(agent->remainingDistance(), gap, 0.05f);
        EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    }
}

TEST(NavAgentTest, AnAgentAtRestAtItsDestinationStaysOnItAndWalksBackWhenPushedOff) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-8, 0, -6));
    agent->SetStoppingDistance(0.1f);
    const Vec3 goal(-2, 0, -6);
    ASSERT_TRUE(agent->SetDestination(goal));
    room.Run(5.0f);
    // The place is kept to compare with later, since the agent rests within its stopping distance
    // of the goal and not exactly on it. The 0.15 used here is the 0.1 m stopping distance plus
    // 0.05 m of slack.
    const Vec3 rested = agent->transform().position();
    EXPECT_LE(Across(rested, goal), 0.15f);
    EXPECT_LE(agent->remainingDistance(), 0.15f);
    EXPECT_TRUE(agent->hasPath()) << "it keeps its destination";
    EXPECT_FALSE(agent->pathPending());

    room.Run(3.0f);
    EXPECT_LE(Across(agent->transform().position(), rested), 1e-3f) << "at rest it stays put";
    EXPECT_LE(agent->remainingDistance(), 0.15f);

    agent->Move(Vec3(0, 0, 1.0f));  // shoved a metre off its place
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.1f);
    // No destination is set again after the shove; the one it kept is what brings it back.
    room.Run(3.0f);
    EXPECT_LE(Across(agent->transform().position(), goal), 0.15f) << "walked back";
    EXPECT_LE(agent->remainingDistance(), 0.15f);

    ASSERT_TRUE(agent->SetDestination(Vec3(4, 0, -6)));
    room.Run(5.0f);
    EXPECT_LE(Across(agent->transform().position(), Vec3(4, 0, -6)), 0.15f) << "and on to the next";
}

TEST(NavAgentTest, MovesByHandStopAtTheEdgeOfTheWalkableArea) {
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 offset;  // per frame for a second, or at once
        bool atOnce;
        float lowestX;  // the mesh's edge lies within a cell of the inflated outline
        float highestX;
    };
    // The machine's west face stands at x = -2, and the mesh keeps the agent's radius away from
    // it. The wall's inner face is at x = 10, with the radius taken off the other way.
    const float machineEdge = -2.0f - kMeshRadius;
    const float wallEdge = 10.0f - kMeshRadius;
    // The distances are chosen to run past the edges: 60 frames of 6 * kFrame make 6 m, which
    // would carry the first agent from x = -4 to 2, through the machine, and the third from 7 to
    // 13, beyond the wall. On open floor 3 m from -8 must end at -5 with nothing taken off.
    const std::vector<Case> cases = {
        {"walked into the machine", Vec3(-4, 0, 0), Vec3(6 * kFrame, 0, 0), false,
         machineEdge - 0.6f, machineEdge + 0.01f},
        {"thrown into the machine", Vec3(-6, 0, 0), Vec3(20, 0, 0), true, machineEdge - 0.6f,
         machineEdge + 0.01f},
        {"walked into the wall", Vec3(7, 0, 5), Vec3(6 * kFrame, 0, 0), false, wallEdge - 0.6f,
         wallEdge + 0.01f},
        {"walked on open floor", Vec3(-8, 0, -6), Vec3(3 * kFrame, 0, 0), false, -5.01f, -4.99f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavRoom room;
        NavAgent* agent = room.Agent("Walker", c.from);
        const int frames = c.atOnce ? 1 : 60;
        for (int i = 0; i < frames; ++i) {
            agent->Move(c.offset);
            // Checked before the step, because the move itself has to stop at the edge and not
            // leave it to the crowd to put the agent back.
            EXPECT_GE(GapToMachine(agent->transform().position()), kMeshRadius - 0.01f);
            room.world.Step(kFrame);
        }
        const Vec3 p = agent->transform().position();
        // The small moves together must end where one move of the whole offset along the mesh
        // ends. The offset per frame is multiplied by the number of frames, so the 6 m walk is
        // asked for in one piece.
        const Vec3 edge = room.surface->navMesh().MoveAlongSurface(
            c.from, c.from + c.offset * static_cast<float>(frames));
        EXPECT_LT(Across(p, edge), 0.01f) << "as far as the mesh allows";
        EXPECT_GE(p.x, c.lowestX);
        EXPECT_LE(p.x, c.highestX);
        // The moves run along x only, so a change in z would mean that the agent slid along the
        // edge it met.
        EXPECT_NEAR(p.z, c.from.z, 0.01f);
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_TRUE(room.surface->navMesh().IsOnMesh(p, 0.01f));
    }
}

TEST(NavAgentTest, VelocityAndFacingFollowMovesByHand) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-8, 0, 6));
    for (int i = 0; i < 30; ++i) {
        agent->Move(Vec3(0, 0, -3 * kFrame));
        room.world.Step(kFrame);
    }
    // The velocity comes from the distance moved in the frame: 3 * kFrame in a frame of kFrame is
    // 3 m/s.
    EXPECT_NEAR(agent->velocity().z, -3.0f, 0.01f);
    EXPECT_NEAR(agent->velocity().x, 0.0f, 0.01f);
    EXPECT_NEAR(agent->transform().forward().z, -1.0f, 0.01f) << "turned to face -z";
    // One step without a Move before it is enough to bring the velocity to zero, so a caller has
    // to move the agent in every frame to keep it going.
    room.world.Step(kFrame);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f) << "stands still once no longer moved";

    // The agent still moves, now towards +x, but its facing must stay at -z from the first half.
    agent->SetUpdateRotation(false);
    for (int i = 0; i < 30; ++i) {
        agent->Move(Vec3(3 * kFrame, 0, 0));
        room.world.Step(kFrame);
    }
    EXPECT_NEAR(agent->transform().forward().z, -1.0f, 0.01f) << "kept its facing";
}

// The walk is long enough that braking does not disturb the readings: at most 3.5 + 4.8 + 4.8 =
// 13.1 of the 18 m are covered when the last speed is read.
TEST(NavAgentTest, SpeedChangesTakeEffectWhileWalking) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-9, 0, -6));
    agent->SetDestination(Vec3(9, 0, -6));
    room.Run(1.0f);
    EXPECT_NEAR(agent->velocity().x, 3.5f, 0.05f);
    agent->SetSpeed(6.0f);
    room.Run(0.8f);
    EXPECT_NEAR(agent->velocity().x, 6.0f, 0.05f) << "an upgrade applies at once";
    agent->SetSpeed(1.0f);
    room.Run(0.8f);
    EXPECT_NEAR(agent->velocity().x, 1.0f, 0.05f);
}

TEST(NavAgentTest, TheLessImportantAgentMakesWayWhenTwoMeetHeadOn) {
    // Run both ways round, so that the outcome cannot come from which agent was created first or
    // from its side of the room.
    for (const bool firstMatters : {true, false}) {
        SCOPED_TRACE(firstMatters ? "the first is more important" : "the second is");
        NavRoom room;
        NavAgent* first = room.Agent("First", Vec3(-8, 0, -6));
        NavAgent* second = room.Agent("Second", Vec3(8, 0, -6));
        // The lower number is the more important: the agent with 10 holds its line and the one
        // with 90 gives way.
        first->SetAvoidancePriority(firstMatters ? 10 : 90);
        second->SetAvoidancePriority(firstMatters ? 90 : 10);
        first->SetDestination(Vec3(8, 0, -6));
        second->SetDestination(Vec3(-8, 0, -6));
        float swerve[2] = {0.0f, 0.0f};
        float nearest = 1e9f;
        for (int frame = 0; frame < 10 * 60; ++frame) {
            room.world.Step(kFrame);
            const Vec3 a = first->transform().position();
            const Vec3 b = second->transform().position();
            // Both walk along z = -6, so z + 6 is how far an agent has left the straight line; the
            // largest value is kept for each.
            swerve[0] = std::max(swerve[0], std::fabs(a.z + 6.0f));
            swerve[1] = std::max(swerve[1], std::fabs(b.z + 6.0f));
            nearest = std::min(nearest, Across(a, b));
        }
        const float important = firstMatters ? swerve[0] : swerve[1];
        const float yielding = firstMatters ? swerve[1] : swerve[0];
        EXPECT_GT(yielding, important + 0.1f);
        EXPECT_GT(nearest, 0.6f) << "they pass without walking through each other";
        EXPECT_LT(Across(first->transform().position(), Vec3(8, 0, -6)), 0.1f);
        EXPECT_LT(Across(second->transform().position(), Vec3(-8, 0, -6)), 0.1f);
    }
}

TEST(NavAgentTest, AgentsSurviveARebuildOfTheMesh) {
    NavRoom room;
    NavAgent* walker = room.Agent("Walker", Vec3(-6, 0, 0));
    NavAgent* stander = room.Agent("Stander", Vec3(3, 0, 0.5f));
    ASSERT_TRUE(walker->SetDestination(Vec3(6, 0, 0)));
    // Half a second at 3.5 m/s is at most 1.75 m, so the walker is still west of the machine with
    // its path leading round it when the mesh changes.
    room.Run(0.5f);
    ASSERT_LT(walker->transform().position().x, -2.0f) << "still this side of the machine";

    // The machine is taken out: the way through the middle opens and the walker keeps going.
    room.machine->SetActive(false);
    ASSERT_TRUE(room.surface->BuildNavMesh().ok());
    // No step is run after the build: the agents must be on the new mesh as soon as it returns.
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(stander->isOnNavMesh());
    EXPECT_TRUE(walker->pathPending() || walker->hasPath()) << "its destination is asked again";
    room.Run(4.0f);
    EXPECT_LT(Across(walker->transform().position(), Vec3(6, 0, 0)), 0.05f);

    // A wider machine comes in over the stander: it is put back at the nearest walkable point.
    room.machine->SetActive(true);
    // A box 8 m wide reaches to x = 4 and so covers the stander at x = 3. Its nearest way out is
    // the east side, 1 m off against 3.5 m to the north, hence the bounds just beyond 4 plus the
    // radius.
    room.machine->GetComponent<BoxCollider>()->size = Vec3(8, 2, 8);
    ASSERT_TRUE(room.surface->BuildNavMesh().ok());
    ASSERT_TRUE(stander->isOnNavMesh());
    const Vec3 p = stander->transform().position();
    EXPECT_GE(p.x, 4.0f + kMeshRadius - 0.05f);
    EXPECT_LT(p.x, 4.0f + kMeshRadius + 0.5f);
    EXPECT_TRUE(room.surface->navMesh().IsOnMesh(p, 0.01f));
    // And it walks on the new mesh.
    ASSERT_TRUE(stander->SetDestination(Vec3(8, 0, 8)));
    room.Run(5.0f);
    EXPECT_LT(Across(stander->transform().position(), Vec3(8, 0, 8)), 0.05f);
}

TEST(NavAgentTest, MoreAgentsThanTheCrowdFirstHoldsAllWalkToTheirDestinations) {
    NavRoom room;
    // Nine walkers along the south edge cross to the north edge while the others stand in two
    // columns by the east and west edges; the crowd grows to take them all.
    const int count = NavCrowd::kFirstCapacity + 8;
    const int walkers = 9;
    std::vector<NavAgent*> agents;
    std::vector<Vec3> starts;
    for (int i = 0; i < count; ++i) {
        // The place among the standing agents, negative and unused for a walker. Even numbers go
        // to the west column and odd ones to the east, two to a row: 0 and 1 stand at z = -7, 2
        // and 3 at z = -6.1. The walkers start 1.6 m apart, from x = -6.4 to 6.4.
        const int s = i - walkers;
        const Vec3 at = i < walkers ? Vec3(-6.4f + 1.6f * static_cast<float>(i), 0, -9)
                                    : Vec3(s % 2 == 0 ? -9.3f : 9.3f, 0,
                                           -7.0f + 0.9f * static_cast<float>(s / 2));
        starts.push_back(at);
        agents.push_back(room.Agent("Agent" + std::to_string(i), at));
        ASSERT_TRUE(agents.back()->isOnNavMesh()) << i;
        if (i < walkers) {
            ASSERT_TRUE(agents.back()->SetDestination(Vec3(at.x, 0, 8.5f)));
        }
    }
    room.Run(15.0f);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(agents[i]->isOnNavMesh());
        const Vec3 p = agents[i]->transform().position();
        if (i < walkers) {
            // One metre of slack before the goal at z = 8.5; the test is about each walker getting
            // across, not about where exactly it comes to rest.
            EXPECT_GT(p.z, 7.5f) << "walked north round the machine";
        } else {
            EXPECT_LT(Across(p, starts[i]), 0.3f) << "stayed where it was put";
        }
    }
}

TEST(NavAgentTest, AnAgentWaitsOffTheMeshUntilOneIsBuilt) {
    NavRoom room(/*bake=*/false);
    NavAgent* agent = room.Agent("Early", Vec3(-6, 0.5f, 0));
    EXPECT_FALSE(agent->isOnNavMesh());
    // False here does not mean that the destination is dropped. Without a mesh it is kept for
    // later, whereas a point that an existing mesh cannot reach is refused and leaves nothing
    // pending.
    EXPECT_FALSE(agent->SetDestination(Vec3(6, 0, 0))) << "nothing to find a path on yet";
    EXPECT_TRUE(agent->pathPending()) << "the destination is kept";
    agent->Move(Vec3(1, 0, 0));
    room.Run(0.5f);
    // Compared exactly: without a mesh neither the move nor the steps may touch the position, not
    // even its height above the floor.
    EXPECT_EQ(agent->transform().position(), Vec3(-6, 0.5f, 0)) << "neither moved nor walked";
    EXPECT_FALSE(room.world.navCrowd().ready());

    ASSERT_TRUE(room.surface->BuildNavMesh().ok());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.2f) << "set down on the floor";
    // The destination is not set again; the walk starts from the one given before there was a
    // mesh.
    room.Run(6.0f);
    EXPECT_LT(Across(agent->transform().position(), Vec3(6, 0, 0)), 0.05f);
}

TEST(NavAgentTest, AnAgentWokenBeforeTheSurfaceInALevelIsOnTheMeshOnceTheLevelIsBuilt) {
    World world;
    world.BeginBuild();
    GameObject* walker = world.CreateObject("Walker");  // woken first: created first
    walker->transform().SetPosition(Vec3(-6, 0, 0));
    auto* agent = walker->AddComponent<NavAgent>();
    GameObject* room = world.CreateObject("Room");
    // The surface is added before the floor exists, so a mesh baked at this moment would have
    // nothing to stand on. The bake has to see the level as it is at the end of the build.
    room->AddComponent<NavMeshSurface>();
    GameObject* floor = world.CreateObject("Floor", room);
    // The box is 0.2 m thick and centred at -0.1, which puts its top at y = 0, the height the
    // agent stands at.
    floor->transform().SetPosition(Vec3(0, -0.1f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(20, 0.2f, 20);
    world.EndBuild();
    // Holds straight after EndBuild, without a step of the world, so a level's scripts can send an
    // agent off at once.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vec3(6, 0, 0)));
}

TEST(NavAgentTest, AgentsLeaveWithTheSurfaceAndJoinTheNextOne) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-6, 0, -6));
    agent->SetDestination(Vec3(6, 0, -6));
    room.Run(0.5f);
    room.world.Destroy(room.surface);
    // The surface is only marked by Destroy; flushing carries it out, and the agent must be off
    // the mesh before the next step.
    room.world.FlushDestroyed();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->pathPending()) << "it waits for a mesh with its destination";
    const Vec3 left = agent->transform().position();
    agent->Move(Vec3(0, 0, 1));
    room.Run(0.5f);
    EXPECT_EQ(agent->transform().position(), left);

    // Added outside a level build, the surface bakes as it is added, so its status can be read on
    // the next line and the waiting agent joins at once.
    auto* next = room.root->AddComponent<NavMeshSurface>();
    ASSERT_TRUE(next->lastBuildStatus().ok());
    EXPECT_TRUE(agent->isOnNavMesh());
    room.Run(5.0f);
    EXPECT_LT(Across(agent->transform().position(), Vec3(6, 0, -6)), 0.05f);
}

TEST(NavAgentTest, DestinationsOffTheMeshAreRefused) {
    NavRoom room;
    NavAgent* agent = room.Agent("Walker", Vec3(-6, 0, 0));
    // One point outside the walls, one inside the machine and one 10 m above the floor. The height
    // counts too: walkable floor straight below does not make a point a valid destination.
    for (const Vec3 target : {Vec3(50, 0, 50), Vec3(0, 0, 0), Vec3(6, 10, 0)}) {
        EXPECT_FALSE(agent->SetDestination(target));
        EXPECT_FALSE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
    }
    EXPECT_TRUE(agent->Warp(Vec3(5, 0, 5)));
    EXPECT_LT(Across(agent->transform().position(), Vec3(5, 0, 5)), 1e-3f);
    // A failed warp does not leave the agent where it stood on the mesh: it is off the mesh
    // afterwards, so callers must look at the result.
    EXPECT_FALSE(agent->Warp(Vec3(500, 0, 500))) << "no floor anywhere near";
    EXPECT_FALSE(agent->isOnNavMesh());
}

// JudgeTurn and TurnsLeft work from the sine and cosine of a turn, and must give the same answer
// as the angle that atan2 makes of them, down to the last float beside a threshold.
TEST(NavAgentTest, ATurnIsJudgedAsItsAngleJudgesItAtEveryLimitAndNearEveryThreshold) {
    using Verdict = NavAgent::TurnVerdict;
    const float pi = std::acos(-1.0f);
    // Limits of a frame's turn: none, tiny, the game's 720 degrees a second at 60 and at 30
    // frames a second, a quarter turn and more (told by the angle alone), and a backwards one.
    const std::vector<float> limits = {0.0f,    1e-4f, 0.05f, 0.2094395f, 0.418879f, 1.0f,
                                       1.4999f, 1.6f,  3.0f,  pi,         -0.1f};
    for (const float most : limits) {
        SCOPED_TRACE(most);
        std::vector<float> angles;
        for (int i = -5000; i <= 5000; ++i)
            angles.push_back(pi * static_cast<float>(i) / 5000.0f);
        // Float by float either side of the negligible turn and of the limit, both ways round,
        // and a little further out.
        for (const float threshold : {1e-4f, std::fabs(most)}) {
            // The walk goes one representable float at a time, 1000 each way, while the factors of
            // 1e-5 reach out to about 1 % of the threshold. For a limit of 0 the lower one simply
            // stays at 0.
            float below = threshold;
            float above = threshold;
            for (int i = 0; i < 1000; ++i) {
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, 4.0f);
                for (const float near : {below, above, threshold * (1.0f + 1e-5f * i),
                                         threshold * (1.0f - 1e-5f * i)}) {
                    angles.push_back(near);
                    angles.push_back(-near);
                }
            }
        }
        angles.push_back(0.0f);
        angles.push_back(-0.0f);
        int judged = 0;
        for (const float angle : angles) {
            // Headings are unit vectors only up to rounding.
            for (const float length : {1.0f, 1.0f - 3e-7f, 1.0f + 3e-7f}) {
                const float sine = length * std::sin(angle);
                const float cosine = length * std::cos(angle);
                // The expected answer is taken from the rounded sine and cosine and not from the
                // angle they were made of, which beside a threshold may fall on its other side.
                const float turn = std::atan2(sine, cosine);
                // The negligible turn is asked first and so wins over the limit: with a limit of 0
                // a turn of 5e-5 is negligible, not beyond it. With the limit of -0.1 whatever is
                // not negligible is beyond.
                const Verdict expected = std::fabs(turn) < 1e-4f  ? Verdict::Negligible
                                         : std::fabs(turn) > most ? Verdict::BeyondLimit
                                                                  : Verdict::WithinLimit;
                ASSERT_EQ(NavAgent::JudgeTurn(sine, cosine, most, std::cos(most)), expected)
                    << "angle " << angle << " sine " << sine << " cosine " << cosine;
                ASSERT_EQ(NavAgent::TurnsLeft(sine, cosine), turn > 0.0f)
                    << "sine " << sine << " cosine " << cosine;
                ++judged;
            }
        }
        EXPECT_GT(judged, 10000);
    }
    // A turn of exactly half a circle, either way, and of nothing.
    EXPECT_TRUE(NavAgent::TurnsLeft(0.0f, -1.0f));
    // The sign of zero decides at half a circle: atan2 gives +pi for a sine of +0 and -pi for -0,
    // so only the first turns left. With a cosine of 1 the angle is 0, which is not left either.
    EXPECT_FALSE(NavAgent::TurnsLeft(-0.0f, -1.0f));
    EXPECT_FALSE(NavAgent::TurnsLeft(0.0f, 1.0f));
}

TEST(NavAgentTest, LengthsInTheFloorsPlaneAreTheCLibrarysOwn) {
    struct Case {
        float x, z;
    };
    // Besides plain triangles these try the ends of the float range. The squares of 1e-20 and
    // 1e-40 are too small for a float to hold properly, those of 3e38 are too large, and there the
    // length itself is beyond the largest float, so both sides must give infinity.
    std::vector<Case> cases = {{0.0f, 0.0f},     {3.0f, 4.0f},      {-3.0f, 4.0f},
                               {1e-20f, 1e-20f}, {1e-40f, 3e-41f},  {1e19f, 1e19f},
                               {3e38f, 3e38f},   {0.1f, 0.2f},      {-0.0f, 0.0f},
                               {1.0f, 1e-8f},    {12.345f, -6.789f}};
    // And a spread of walker-sized offsets, steps and rounding-sized ones.
    for (int i = 1; i <= 2000; ++i) {
        // The two exponents run through 40 and 23 values, which share no factor, so within 920
        // rounds each scale of one side meets each scale of the other, from nearly equal sides to
        // one that hardly counts.
        const float a = std::ldexp(std::sin(static_cast<float>(i)) * 1.7f, (i % 40) - 30);
        const float b = std::ldexp(std::cos(static_cast<float>(i) * 0.37f), (i % 23) - 15);
        cases.push_back({a, b});
    }
    for (const Case& c : cases) {
        const float expected = std::hypot(c.x, c.z);
        // Equal to the last bit, with no tolerance, so that using one in place of the other cannot
        // change a walk.
        EXPECT_EQ(PlaneLength(c.x, c.z), expected) << c.x << ", " << c.z;
    }
}

}  // namespace
}  // namespace platform
