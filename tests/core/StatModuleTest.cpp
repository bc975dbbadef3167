// Level progress sent to the analytics client: a start and a complete or fail event per run, with
// the level number and the run's play time in game seconds, rounded half to even.
#include "core/StatModule.h"

#include <gtest/gtest.h>

#include "platform/app/AnalyticsRecorder.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using platform::ProgressionStatus;

// Calls the GameController as the game would and reads what reached the analytics recorder. SetUp
// loads the shell and empties the recorder, so a test sees only the events of its own runs. A run
// is timed from its start to its win or loss, and Play moves that clock by stepping the world.
class StatModuleTest : public test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        LoadShell();
        Seconds(0.5f);  // the first launch: nothing runs until the controller starts it
        // Read before Clear, which also resets this count.
        initializeCountAtLoad = Analytics().initializeCount();
        Analytics().Clear();
    }

    int initializeCountAtLoad = 0;

    GameController& Controller() { return *GameController::Instance(); }

    // Game time in frames of a quarter second.
    void Play(float seconds) {
        // Counts unscaled time, so at a time scale of 0.5 eight seconds here are four of game
        // time. Quarters are exact in a float, which lets a run end precisely on a half second.
        for (float t = 0.0f; t < seconds; t += 0.25f)
            world.Step(0.25f);
    }
};

TEST_F(StatModuleTest, TheClientIsInitialisedOnceWhenTheModuleRegisters) {
    EXPECT_EQ(initializeCountAtLoad, 1);
    Load(R"({ "objects": [ { "name": "SecondStatModule",
                             "components": [ { "type": "StatModule" } ] } ] })");
    EXPECT_EQ(Analytics().initializeCount(), 0) << "a later copy initialises nothing";
}

TEST_F(StatModuleTest, PlayTimeIsRoundedToTheNearestSecondWithHalvesToEven) {
    struct Case {
        float seconds;
        const char* playTime;
    };
    // Both halves are needed: rounding up would also give 14 for 13.5, but 13 for 12.5.
    for (const Case c : {Case{12.5f, "PlayTime_12"}, Case{13.5f, "PlayTime_14"}}) {
        SCOPED_TRACE(c.playTime);
        Analytics().Clear();
        Controller().GameStart();
        Play(c.seconds);
        Controller().GameWin();
        EXPECT_EQ(Analytics().Count(ProgressionStatus::Start, "Level_1"), 1);
        EXPECT_EQ(Analytics().Count(ProgressionStatus::Complete, "Level_1", c.playTime), 1);
        // The total rules out extra events that the two counts above would not notice.
        EXPECT_EQ(Analytics().events().size(), 2u);
    }
}

TEST_F(StatModuleTest, ALossIsAFailAndTheTimerStopsBetweenRuns) {
    Controller().GameStart();
    Play(3.0f);
    Controller().GameLose();
    // If the timer ran on between runs, these ten seconds would be added to the second run's 2.
    Play(10.0f);
    Controller().GameStart();
    Play(2.0f);
    Controller().GameWin();
    EXPECT_EQ(Analytics().Count(ProgressionStatus::Fail, "Level_1", "PlayTime_3"), 1);
    EXPECT_EQ(Analytics().Count(ProgressionStatus::Complete, "Level_1", "PlayTime_2"), 1);
}

TEST_F(StatModuleTest, SlowMotionCountsSlower) {
    Controller().GameStart();
    world.time().SetTimeScale(0.5f);
    Play(8.0f);
    Controller().GameWin();
    EXPECT_EQ(Analytics().Count(ProgressionStatus::Complete, "Level_1", "PlayTime_4"), 1);
}

TEST_F(StatModuleTest, ARestartMidRunSendsASecondStartAndNoFinishAndResetsTheTimer) {
    Controller().GameStart();
    MarkFirstGamePlayed();  // the start money was picked up
    Play(5.0f);
    Controller().RestartLevel();
    Seconds(1.0f);
    EXPECT_EQ(Analytics().Count(ProgressionStatus::Start, "Level_1"), 2);
    // Without the reset, the five seconds played before the restart would be part of the reported
    // time.
    Play(2.0f);
    Controller().GameWin();
    ASSERT_EQ(Analytics().events().size(), 3u) << "no finish for the interrupted run";
    EXPECT_EQ(Analytics().Count(ProgressionStatus::Complete, "Level_1", "PlayTime_2"), 1);
}

TEST_F(StatModuleTest, NextLevelCompletesOneLevelAndStartsTheNextAtOnce) {
    Controller().GameStart();
    Play(1.0f);
    Controller().NextLevel();
    // Asserted, because the checks below index into the list and would read past its end if an
    // event were missing.
    ASSERT_EQ(Analytics().events().size(), 3u);
    // The order matters: the finish carries the old level number and must be sent before the start
    // that carries the new one.
    EXPECT_EQ(Analytics().events()[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(Analytics().events()[1].name1, "Level_1");
    EXPECT_EQ(Analytics().events()[2].status, ProgressionStatus::Start);
    EXPECT_EQ(Analytics().events()[2].name1, "Level_2");
}

}  // namespace
}  // namespace gf
