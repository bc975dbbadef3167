// Objects that remove themselves: after their life time of game time, or at start by chance.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/DestroyInTime.h"
#include "core/DestroyWithChance.h"

namespace gf::test {
namespace {

using nlohmann::json;

// Loads objects that remove themselves and looks them up by name to see which are left. Every row
// gets a fresh world, so survivors of one row cannot be counted in the next. Life times are
// checked by stepping single frames, chances by counting the survivors of a seeded run.
class SelfDestroyTest : public WorldFixture {
  protected:
    // `count` objects "Thing<i>" keeping themselves with `chance`.
    int KeptOf(int count, float chance, std::uint64_t seed) {
        RestartWorld();
        // Seeded after the restart and before the frame in which the objects draw, so equal
        // arguments give equal survivors.
        world.random().Seed(seed);
        json objects = json::array();
        for (int i = 0; i < count; ++i)
            objects.push_back(
                {{"name", "Thing" + std::to_string(i)},
                 {"components", {{{"type", "DestroyWithChance"}, {"chanceOfStaying", chance}}}}});
        Load({{"objects", objects}});
        Frames(1);
        int kept = 0;
        for (int i = 0; i < count; ++i)
            kept += Exists("Thing" + std::to_string(i)) ? 1 : 0;
        return kept;
    }
};

TEST_F(SelfDestroyTest, AnObjectGoesInTheFirstFrameThatStartsPastItsLifeTime) {
    struct Row {
        float lifeTime;
        float frame;
        float timeScale;
        int lastFrameAlive;  // -1: never goes within 40 frames
    };
    // An object goes in frame n once (n - 1) scaled steps exceed its life time. For 2 s in steps
    // of 0.25, frame 9 starts at exactly 2.0 and keeps it, and frame 10 starts at 2.25 and removes
    // it. The steps are exact binary fractions, so the comparison with the limit has no rounding
    // error.
    for (const Row& row :
         {Row{2.0f, 0.25f, 1.0f, 9}, Row{1.0f, 0.25f, 1.0f, 5}, Row{0.0f, 1.0f / 64, 1.0f, 1},
          Row{1.0f, 0.25f, 0.5f, 9}, Row{1.0f, 0.25f, 0.0f, -1}}) {
        SCOPED_TRACE(std::to_string(row.lifeTime) + " s at scale " + std::to_string(row.timeScale));
        RestartWorld();
        world.time().SetTimeScale(row.timeScale);
        Load({{"objects",
               {{{"name", "Burst"},
                 {"components", {{{"type", "DestroyInTime"}, {"lifeTime", row.lifeTime}}}}}}}});
        int alive = 0;
        for (int frame = 1; frame <= 40 && Exists("Burst"); ++frame) {
            world.Step(row.frame);
            if (Exists("Burst"))
                alive = frame;
        }
        // An object still there after 40 frames counts as -1, which is what a time scale of zero
        // must give.
        EXPECT_EQ(Exists("Burst") ? -1 : alive, row.lastFrameAlive);
    }
}

TEST_F(SelfDestroyTest, TheShareOfObjectsKeptFollowsTheChanceAndTheSeed) {
    struct Row {
        float chance;
        int low, high;  // of 1000 kept
    };
    // Chances of 1 and 0 must be exact; the other ranges allow about three standard deviations
    // either way, for instance 50 around 500.
    for (const Row& row : {Row{1.0f, 1000, 1000}, Row{0.0f, 0, 0}, Row{0.5f, 450, 550},
                           Row{0.2f, 160, 240}, Row{0.9f, 870, 930}}) {
        SCOPED_TRACE(row.chance);
        const int kept = KeptOf(1000, row.chance, 7);
        EXPECT_GE(kept, row.low);
        EXPECT_LE(kept, row.high);
        EXPECT_EQ(KeptOf(1000, row.chance, 7), kept) << "the same seed keeps the same share";
    }
}

}  // namespace
}  // namespace gf::test
