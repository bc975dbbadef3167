// A character's walk and idle as the walker moves on game time: legs and arms swing in opposite
// pairs with a stride that follows the distance walked, the body bobs while walking and breathes
// while standing, a stopped clock holds the pose and a jump is not taken for a stride.
#include "platform/render/WalkCycle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/Frame.h"

namespace platform {
namespace {

using gf::test::kFrame;

// Pitch (about x) of a part, in degrees.
float Pitch(const GameObject& part) {
    const Quat q = part.transform().localRotation();
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

class WalkCycleTest : public gf::test::WorldFixture {
  protected:
    void SetUp() override {
        Load(nlohmann::json::parse(R"({ "objects": [
          { "name": "Walker", "children": [
            { "name": "Look", "components": [
                { "type": "WalkCycle", "body": "./Body", "leftArm": "./Body/LeftArm",
                  "rightArm": "./Body/RightArm", "leftLeg": "./LeftLeg", "rightLeg": "./RightLeg",
                  "strideLength": 1.0, "fullSpeed": 3.0, "legSwing": 30, "armSwing": 40,
                  "bobHeight": 0.1, "breathHeight": 0.05, "breathsPerSecond": 0.5 } ],
              "children": [
                { "name": "Body", "position": [0, 1, 0], "children": [
                    { "name": "LeftArm", "position": [-0.3, 0.4, 0] },
                    { "name": "RightArm", "position": [0.3, 0.4, 0] } ] },
                { "name": "LeftLeg", "position": [-0.1, 0.6, 0] },
                { "name": "RightLeg", "position": [0.1, 0.6, 0] } ] } ] } ] })"));
        Frames();
    }
    // Walks along +z at `speed` for `frames` frames.
    void Walk(float speed, int frames) {
        Transform& t = Obj("Walker").transform();
        for (int i = 0; i < frames; ++i) {
            t.SetPosition(t.position() + Vec3(0.0f, 0.0f, speed * kFrame));
            Frames();
        }
    }
    WalkCycle& cycle() const { return Get<WalkCycle>("Walker/Look"); }
    float BodyLift() const { return Obj("Walker/Look/Body").transform().localPosition().y - 1.0f; }
    float LegSpread() const {
        return std::abs(Pitch(Obj("Walker/Look/LeftLeg")) - Pitch(Obj("Walker/Look/RightLeg")));
    }
};

TEST_F(WalkCycleTest, WalkingSwingsLegsAndArmsInOppositePairsAndBobsTheBody) {
    float widestLegs = 0.0f, highestBob = 0.0f, lowestBob = 1.0f;
    for (int i = 0; i < 120; ++i) {
        Walk(3.0f, 1);
        const float left = Pitch(Obj("Walker/Look/LeftLeg"));
        const float right = Pitch(Obj("Walker/Look/RightLeg"));
        const float leftArm = Pitch(Obj("Walker/Look/Body/LeftArm"));
        EXPECT_NEAR(left, -right, 1e-3f) << "the legs swing in turn";
        EXPECT_LE(std::abs(left), 30.0f + 1e-3f);
        widestLegs = std::max(widestLegs, LegSpread());
        if (i > 30) {  // in full stride
            EXPECT_LE(left * leftArm, 1e-3f) << "an arm swings against the leg on its side";
            highestBob = std::max(highestBob, BodyLift());
            lowestBob = std::min(lowestBob, BodyLift());
        }
    }
    EXPECT_GT(widestLegs, 50.0f) << "at full speed the legs open nearly their full swing";
    EXPECT_GT(highestBob - lowestBob, 0.07f) << "the body bobs with the steps";
    EXPECT_NEAR(cycle().gait(), 1.0f, 0.01f);
}

TEST_F(WalkCycleTest, TheStrideFollowsTheDistanceWalkedAndTheSwingTheSpeed) {
    // Two metres at one metre a stride is one full turn of the phase, at any speed.
    Walk(1.5f, 20);  // half a metre, to settle the gait
    const float start = cycle().phase();
    Walk(1.5f, 80);  // two metres
    EXPECT_NEAR(std::remainder(cycle().phase() - start, 6.2831853f), 0.0f, 0.02f);

    Walk(0.75f, 40);
    float slowSpread = 0.0f;
    for (int i = 0; i < 80; ++i) {  // half a turn: each leg reaches its widest
        Walk(0.75f, 1);
        slowSpread = std::max(slowSpread, LegSpread());
    }
    EXPECT_NEAR(cycle().gait(), 0.25f, 0.02f);
    EXPECT_LT(slowSpread, 20.0f) << "a slow walk swings a quarter as wide";
    EXPECT_GT(slowSpread, 10.0f);
}

TEST_F(WalkCycleTest, StandingTheLegsComeToRestAndTheBodyBreathes) {
    Walk(3.0f, 60);
    Frames(60);
    EXPECT_LT(cycle().gait(), 0.01f);
    EXPECT_LT(LegSpread(), 1.0f) << "the legs close once the walker stops";
    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 150; ++i) {  // more than a breath
        Frames();
        low = std::min(low, BodyLift());
        high = std::max(high, BodyLift());
    }
    EXPECT_GE(low, -1e-4f);
    EXPECT_GT(high - low, 0.04f) << "standing, the body rises and falls";
    EXPECT_LE(high, 0.05f + 1e-3f);
}

TEST_F(WalkCycleTest, AStoppedClockHoldsThePoseAndAJumpIsNoStride) {
    Walk(3.0f, 17);
    const float phase = cycle().phase();
    const float leg = Pitch(Obj("Walker/Look/LeftLeg"));
    world.time().SetTimeScale(0.0f);
    Walk(3.0f, 30);  // carried along while the game is paused
    EXPECT_EQ(cycle().phase(), phase);
    EXPECT_EQ(Pitch(Obj("Walker/Look/LeftLeg")), leg);

    world.time().SetTimeScale(1.0f);
    Transform& t = Obj("Walker").transform();
    t.SetPosition(t.position() + Vec3(40.0f, 0.0f, 0.0f));  // into another room
    Frames();
    EXPECT_NEAR(cycle().phase(), phase, 1e-4f) << "a warp does not turn the stride";
}

TEST_F(WalkCycleTest, WhereNothingDrawsTheGaitRunsOnButNoLimbMovesUntilTheWorldIsDrawn) {
    const float leg = Pitch(Obj("Walker/Look/LeftLeg"));
    const float arm = Pitch(Obj("Walker/Look/Body/LeftArm"));
    const float lift = BodyLift();
    world.SetDrawn(false);
    Walk(3.0f, 90);
    EXPECT_GT(cycle().gait(), 0.9f) << "the walk is followed unseen";
    EXPECT_GT(cycle().phase(), 0.0f);
    EXPECT_EQ(Pitch(Obj("Walker/Look/LeftLeg")), leg) << "no leg swings";
    EXPECT_EQ(Pitch(Obj("Walker/Look/Body/LeftArm")), arm) << "no arm swings";
    EXPECT_EQ(BodyLift(), lift) << "the body neither bobs nor breathes";

    world.SetDrawn(true);
    Walk(3.0f, 1);
    const float swing = std::sin(cycle().phase()) * cycle().gait();
    EXPECT_NEAR(Pitch(Obj("Walker/Look/LeftLeg")), 30.0f * swing, 1e-2f)
        << "drawn again, the limbs show the gait reached meanwhile";
    EXPECT_GT(LegSpread(), 1.0f);
}

}  // namespace
}  // namespace platform
