#include "platform/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "NavTestRoom.h"
#include "platform/nav/NavAgent.h"

namespace platform {
namespace {

using navtest::kFrame;
using navtest::NavRoom;

// One room of the comparison: agents that come to rest in a row (parked at their destinations),
// one stopped by hand and one whose path was dropped; a walker that later barges onto a place in
// the row and one that passes by at a distance; then one of a resting pair apart from the rest
// is given a larger radius.
struct RestingRow {
    NavRoom room;
    std::vector<NavAgent*> agents;

    explicit RestingRow(bool hold) {
        room.world.navCrowd().SetHoldAtRest(hold);
        for (int i = 0; i < 4; ++i) {
            NavAgent* a = room.Agent("Rest" + std::to_string(i), Vec3(-8.0f + i, 0, 6));
            a->SetStoppingDistance(0.1f);
            a->SetDestination(Vec3(-6.0f + 1.2f * i, 0, 6));
            agents.push_back(a);
        }
        agents.push_back(room.Agent("ByHand", Vec3(5, 0, 7)));
        agents.push_back(room.Agent("Dropped", Vec3(7, 0, -7)));
        agents.back()->SetDestination(Vec3(7, 0, -4));
        agents.push_back(room.Agent("Barger", Vec3(-8, 0, 2)));
        agents.push_back(room.Agent("Passer", Vec3(8, 0, 2)));
        for (int i = 0; i < 2; ++i) {
            NavAgent* a = room.Agent("Pair" + std::to_string(i), Vec3(6.0f + i, 0, -1));
            a->SetStoppingDistance(0.1f);
            a->SetDestination(Vec3(6.0f + i, 0, -1));
            agents.push_back(a);
        }
    }

    // Scripted by frame, the same in both rooms.
    void Frame(int frame) {
        if (frame == 60)
            agents[5]->ResetPath();
        if (frame >= 100 && frame < 130)
            agents[4]->Move(Vec3(0.05f, 0, 0));
        if (frame == 240)
            agents[6]->SetDestination(Vec3(-3.6f, 0, 6));  // onto a place in the row
        if (frame == 260)
            agents[7]->SetDestination(Vec3(-8, 0, 2));
        if (frame == 420)
            agents[8]->SetRadius(0.7f);  // now touches the other of its pair where it stands
        room.world.Step(kFrame);
    }
};

TEST(NavCrowdTest, AgentsAtRestArePassedByWithoutChangingHowAnyoneWalks) {
    RestingRow stepped(false);
    RestingRow held(true);
    std::size_t mostHeld = 0;
    bool shoved = false;
    const Vec3 restedAt[2] = {Vec3(-4.8f, 0, 6), Vec3(-3.6f, 0, 6)};
    for (int frame = 0; frame < 12 * 60; ++frame) {
        stepped.Frame(frame);
        held.Frame(frame);
        ASSERT_EQ(stepped.room.world.navCrowd().heldCount(), 0u);
        mostHeld = std::max(mostHeld, held.room.world.navCrowd().heldCount());
        for (std::size_t i = 0; i < held.agents.size(); ++i) {
            const Vec3 a = stepped.agents[i]->transform().position();
            const Vec3 b = held.agents[i]->transform().position();
            ASSERT_EQ(a, b) << "agent " << i << " at frame " << frame;
            ASSERT_EQ(stepped.agents[i]->velocity(), held.agents[i]->velocity())
                << "agent " << i << " at frame " << frame;
        }
        for (int i = 0; i < 2; ++i) {
            if (frame > 240 && frame < 420 &&
                navtest::Across(held.agents[2 + i]->transform().position(), restedAt[i]) > 0.2f) {
                shoved = true;
            }
        }
    }
    EXPECT_GE(mostHeld, 7u)
        << "the row, the pair, the hand-steered and the dropped agent were held";
    EXPECT_TRUE(shoved) << "the barger shoved the row off its places";
    EXPECT_GT(navtest::Across(held.agents[8]->transform().position(),
                              held.agents[9]->transform().position()),
              1.05f)
        << "the pair moved apart";
}

}  // namespace
}  // namespace platform
