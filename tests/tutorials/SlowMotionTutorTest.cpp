// The tutorials that slow the game down: the move tutorial counts the player's steering in real
// time whatever the slow motion, and every start and finish eases the global time scale from where
// it stands; a finished tutorial stays finished after a relaunch.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSpaceFollower.h"
#include "tutorials/CollectComponentTutor.h"
#include "tutorials/MoveTutor.h"

namespace gf::test {
namespace {

using nlohmann::json;

// Holds both tutorials in one world, where they act on the same global time scale; Scale() reads
// it back, whichever of them changed it.
class SlowMotionTutorTest : public WorldFixture {
  protected:
    // Both tutorials get the same `timeScale`, so a test can expect one slowed value for either.
    // The popup is loaded inactive, so a later Shown("MovePopup") is the tutorial's doing. The
    // scene runs one frame before a test calls into it.
    void LoadTutors(float minMovingTime = 1.0f, float timeScale = 0.2f) {
        Load({{"objects",
               {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
                {{"name", "MovePopup"},
                 {"active", false},
                 {"components", {{{"type", "Popup"}, {"_body", "./Body"}}}},
                 {"children", {{{"name", "Body"}}}}},
                {{"name", "MoveTutor"},
                 {"components",
                  {{{"type", "MoveTutor"},
                    {"_tutorPopup", "/MovePopup"},
                    {"_minMovingTime", minMovingTime},
                    {"_timeScale", timeScale}}}}},
                {{"name", "Marker"},
                 {"components", {{{"type", "UiRect"}}, {{"type", "UiSpaceFollower"}}}}},
                {{"name", "Crate"}},
                {{"name", "Shelf"}},
                {{"name", "CollectTutor"},
                 {"components",
                  {{{"type", "CollectComponentTutor"},
                    {"_arrow", "/Marker"},
                    {"_timeScale", timeScale}}}}}}}});
        Frames(1);
    }
    MoveTutor& Move() const { return Get<MoveTutor>("MoveTutor"); }
    CollectComponentTutor& Collect() const { return Get<CollectComponentTutor>("CollectTutor"); }
    float Scale() const { return world.time().timeScale(); }
};

TEST_F(SlowMotionTutorTest, TheMoveTutorialCountsRealSecondsOfSteeringNotGameSeconds) {
    LoadTutors(1.0f, 0.2f);
    Move().StartTutor();
    EXPECT_TRUE(Shown("MovePopup"));
    // Half a second outlasts the slow-down and, with the stick untouched, shows that waiting alone
    // adds nothing to MovingTime().
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 0.2f) << "slowed down within 0.1 s";
    EXPECT_FLOAT_EQ(Move().MovingTime(), 0.0f) << "nothing counts without steering";

    world.joystick().Hold(platform::Vec2(0.0f, 1.0f));
    int frames = 0;
    // The cap of 600 frames, 10 s at 1/60 s each, ends the loop if the tutorial never finishes;
    // the check below then fails instead of the test hanging.
    while (Move().IsStarted() && frames < 600) {
        Frames(1);
        ++frames;
    }
    // One second is 60 frames, and the tolerance admits 58 to 62. Counted in game time at scale
    // 0.2, the same second would take about 300 frames.
    EXPECT_NEAR(frames * kFrame, 1.0f, 2.5f * kFrame) << "one real second, not five";
    EXPECT_EQ(Move().State(), "done");
    EXPECT_LT(Scale(), 1.0f) << "eases back";
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(saved.GetInt("_Tutor-MoveTutorIsDone", 0), 1);

    world.joystick().Release();
    // The store outlives the restart, so the done flag checked above is what the newly loaded
    // tutorial finds.
    RestartWorld();
    LoadTutors(1.0f, 0.2f);
    Move().StartTutor();
    Frames(10);
    EXPECT_FALSE(Move().IsStarted()) << "a finished tutorial never starts again";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(SlowMotionTutorTest, AFinishSoonAfterTheStartEasesBackFromTheScaleReached) {
    struct Row {
        const char* tutor;
        int framesBeforeFinish;  // of 1/60 s after the start
    };
    // The slow-down lasts 0.1 s, or 6 frames: rows of 1 and 3 frames finish in the middle of it,
    // and the row of 12 frames (0.2 s) finishes after it.
    for (const Row& row : {Row{"move", 3}, Row{"collect", 3}, Row{"move", 1}, Row{"collect", 12}}) {
        SCOPED_TRACE(std::string(row.tutor) + " after " + std::to_string(row.framesBeforeFinish));
        // Cleared before the scene loads: the move tutorial appears in two rows, and a done flag
        // kept from the first would stop it from starting in the second.
        saved.DeleteAll();
        RestartWorld();
        LoadTutors(5.0f, 0.2f);
        const bool move = std::string(row.tutor) == "move";
        if (move)
            Move().StartTutor();
        else
            Collect().StartTutor(&Obj("Crate"));
        Frames(row.framesBeforeFinish);
        // Read before the finish, because the finishing call already takes the first step of the
        // way back.
        const float reached = Scale();
        if (row.framesBeforeFinish * kFrame < 0.1f)
            EXPECT_GT(reached, 0.2f) << "the slow-down was still under way";
        else
            EXPECT_FLOAT_EQ(reached, 0.2f);
        if (move)
            Move().FinishTutor();
        else
            Collect().FinishTutor();
        // The first step is taken in the call, then one a frame, each of 1/60 s.
        for (int frame = 1; frame <= 41; ++frame) {
            // The way back is linear over 0.7 s, which is 42 frames. From 0.2, frame 21 gives p =
            // 0.5 and a scale of 0.6; frame 41 gives p = 0.976, and the last Frames(1) takes step
            // 42, which lands on 1.
            const float p = std::min(1.0f, frame * kFrame / 0.7f);
            EXPECT_NEAR(Scale(), reached + (1.0f - reached) * p, 1e-4f) << "frame " << frame;
            Frames(1);
        }
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
    }
}

TEST_F(SlowMotionTutorTest, RequestsInTheWrongStateAreIgnoredAndTheMarkerFollowsItsTriggers) {
    LoadTutors();
    Collect().FinishTutor();
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "finishing what never started does nothing";
    EXPECT_EQ(Collect().State(), "idle");

    Collect().SetArrowTarget(&Obj("Shelf"));
    EXPECT_EQ(Collect().Arrow()->Target(), &Obj("Shelf")) << "aimed while not started";
    Collect().StartTutor(&Obj("Crate"));
    EXPECT_EQ(Collect().Arrow()->Target(), &Obj("Crate"));
    Seconds(0.2f);
    // Asks for a different target than the first start did, so a restart that was let through
    // would show in the arrow.
    Collect().StartTutor(&Obj("Shelf"));
    EXPECT_EQ(Collect().Arrow()->Target(), &Obj("Crate")) << "a second start is ignored";
    EXPECT_FLOAT_EQ(Scale(), 0.2f);
}

TEST_F(SlowMotionTutorTest, ATutorialRemovedWhileTheGameIsSlowGivesTheNormalSpeedBack) {
    LoadTutors();
    Move().StartTutor();
    Seconds(0.5f);
    ASSERT_FLOAT_EQ(Scale(), 0.2f);
    // Checked with no frame run in between: deactivating puts the scale back at once, unlike a
    // finish, which eases over 0.7 s.
    Obj("MoveTutor").SetActive(false);  // its room hidden
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Frames(2);
    EXPECT_FALSE(Shown("MovePopup")) << "and its popup goes";
    // More frames run to show that no leftover easing pulls the scale away from 1 again.
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
}  // namespace gf::test
