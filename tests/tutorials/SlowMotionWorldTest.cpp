// Slow motion as the tutorials use it, seen across the game: a pile stopped half-way, a component
// machine's cooldown, timed waits of game time and of real time, and a walker of the crowd, under
// the time scale going 1 -> 0 -> 1 and 1 -> 0.2 -> 1. Everything that runs on game time stands
// still at 0, runs slowly at 0.2 and ends where the game time it was given says; real-time waits
// do not care.
#include <gtest/gtest.h>

#include <cmath>

#include "items/CarrierFixture.h"
#include "items/CollectableItem.h"
#include "items/ItemsStack.h"
#include "platform/nav/NavAgent.h"
#include "production/MachineFixture.h"

namespace gf::test {
namespace {

using nlohmann::json;
using platform::Vec3;

// Waits once on game time and once on real time from the moment it is told to, and notes when
// each wait ended (in real time since then).
class WaitClock : public platform::Component {
  public:
    void Begin(double seconds) {
        _from = time().unscaledTime();
        StartRoutine(Scaled(seconds));
        StartRoutine(Unscaled(seconds));
    }
    double scaledEnd = -1.0;
    double unscaledEnd = -1.0;

  private:
    platform::Routine Scaled(double seconds) {
        co_await platform::Wait::Seconds(seconds);
        scaledEnd = time().unscaledTime() - _from;
    }
    platform::Routine Unscaled(double seconds) {
        co_await platform::Wait::UnscaledSeconds(seconds);
        unscaledEnd = time().unscaledTime() - _from;
    }
    double _from = 0.0;
};

class SlowMotionWorldTest : public WorldFixture {
  protected:
    void LoadScene() {
        json machine =
            machines_test::DyeMachineObject("RedMachine", "RED", {{"_defaultCreated", true}});
        machine["position"] = {3, 0, -3};
        Load(
            {{"templates", {{"Dye", machines_test::DyeTemplate()}}},
             {"objects",
              {GameVariablesObject(),
               machines_test::MaterialsObject(),
               machines_test::DyeFactoryObject(),
               FloorWithWall(),
               machine,
               {{"name", "Pile"},
                {"position", {-3, 0, 3}},
                {"components", {{{"type", "ItemsStack"}, {"_stackSize", 5}, {"_mixingSpeed", 2}}}}},
               {{"name", "Walker"},
                {"position", {-3, 0, -3}},
                {"components", {{{"type", "NavAgent"}, {"speed", 1}}}}}}}});
        ExactFrames(1);
        for (int i = 0; i < 3; ++i) {
            platform::GameObject* o = world.CreateObject("Item" + std::to_string(i));
            o->transform().SetPosition(Vec3(-3 + i, 2, 0));  // far from the pile
            auto* item = o->AddComponent<CollectableItem>();
            item->SetSize(0.3f);
            Get<ItemsStack>("Pile").AddItem(item);
        }
        clock = world.CreateObject("Clock")->AddComponent<WaitClock>();
        ASSERT_TRUE(Get<platform::NavAgent>("Walker").SetDestination(Vec3(-3, 0, 3)));
    }
    float PileGap() const {
        float gap = 0.0f;
        float height = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const Vec3 place = Obj("Pile").transform().position() + Vec3(0, height, 0);
            height += 0.3f;
            gap += glm::length(Obj("Item" + std::to_string(i)).transform().position() - place);
        }
        return gap;
    }
    int Made() const { return Get<ItemsStack>("RedMachine/Output").Count(); }
    Vec3 WalkerAt() const { return Obj("Walker").transform().position(); }

    WaitClock* clock = nullptr;
};

TEST_F(SlowMotionWorldTest, GameTimeThingsFollowTheScaleAndCatchUpWhenItReturns) {
    struct Row {
        const char* name;
        float slowScale;
    };
    for (const Row& row : {Row{"1 -> 0 -> 1", 0.0f}, Row{"1 -> 0.2 -> 1", 0.2f}}) {
        SCOPED_TRACE(row.name);
        RestartWorld();
        LoadScene();
        ExactSeconds(0.5f);  // at full speed: the pile starts to gather, the walker sets off
        const float gapBefore = PileGap();
        ASSERT_GT(gapBefore, 0.05f) << "the items are still on their way";
        const Vec3 walkerBefore = WalkerAt();
        const int madeBefore = Made();

        world.time().SetTimeScale(row.slowScale);
        clock->Begin(0.5);
        ExactSeconds(3.0f);  // three real seconds slowed
        const double slowGameTime = 3.0 * row.slowScale;
        if (row.slowScale == 0.0f) {
            EXPECT_EQ(PileGap(), gapBefore) << "a stopped clock moves no item";
            EXPECT_EQ(WalkerAt(), walkerBefore) << "nor the walker";
            EXPECT_EQ(Made(), madeBefore) << "nor the cooldown";
            EXPECT_LT(clock->scaledEnd, 0.0) << "a wait of game time waits on";
        } else {
            EXPECT_LT(PileGap(), gapBefore);
            const float walked = glm::length(WalkerAt() - walkerBefore);
            EXPECT_NEAR(walked, slowGameTime * 1.0, 0.25) << "a walker covers the game time";
            EXPECT_NEAR(clock->scaledEnd, 0.5 / row.slowScale, 2.0 / 64) << "0.5 s of game time";
        }
        EXPECT_NEAR(clock->unscaledEnd, 0.5, 2.0 / 64) << "a real-time wait is not slowed";

        world.time().SetTimeScale(1.0f);
        ExactSeconds(8.0f);
        if (row.slowScale == 0.0f) {
            EXPECT_NEAR(clock->scaledEnd, 3.0 + 0.5, 2.0 / 64) << "the wait ends once time runs";
        }
        EXPECT_LT(PileGap(), 1e-3f) << "the pile that stood still reaches its places";
        EXPECT_LT(glm::length(WalkerAt() - Vec3(-3, 0, 3)), 0.3f) << "the walker arrives";
        // Two seconds a component, counted in game time only.
        const double gameTime = world.time().time();
        EXPECT_NEAR(Made(), std::floor(gameTime / 2.0), 1.0) << gameTime << " s of game time";
    }
}

}  // namespace
}  // namespace gf::test
