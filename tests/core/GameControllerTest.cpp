// The level-run cycle: the first launch waits for the start button, later launches start at once;
// wins, losses, the next level and restarts behind the fade, in scaled and unscaled time.
#include "core/GameController.h"

#include <gtest/gtest.h>

#include <climits>

#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::Lines;

// Runs the level cycle inside the loaded shell scene and judges it by the log lines and events
// gathered since the last TakeLog, and by what the popups, overlay and fade show. Stored values
// and the first-game mark go in before LoadShell, because the launch depends on them. TakeLog also
// empties what it returns, so a test that cares only about a later step calls it first and drops
// the result. The time steps run in real time, so the tests that change the time scale show which
// clock a wait follows.
class GameControllerTest : public test::ShellTest {
  protected:
    // Dereferences the instance directly, so a test may call this only after LoadShell has created
    // the controller.
    GameController& Controller() { return *GameController::Instance(); }
    int Level() const { return GameVariables::Instance()->LevelNumber(); }
};

TEST_F(GameControllerTest, TheFirstLaunchWaitsForTheStartButton) {
    LoadShell();
    ExactSeconds(1.0f);
    EXPECT_EQ(TakeLog(), Lines{}) << "no run starts by itself";
    EXPECT_TRUE(Shown("UI/StartPopup/Body"));
    EXPECT_FALSE(Shown("UI/Overlay"));
    EXPECT_FALSE(Controller().IsGameStart());

    Click("UI/StartPopup/Body/StartButton");
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
    EXPECT_TRUE(Controller().IsGameStart());

    // The start opens the overlay while the start popup closes.
    ExactSeconds(1.0f);
    EXPECT_TRUE(Shown("UI/Overlay/Body"));
    EXPECT_FALSE(Shown("UI/StartPopup"));
    EXPECT_FALSE(world.prefs().HasKey(GameController::IsNoFirstGameSaveKey))
        << "the first game is marked by the start-money pick-up, not by the controller";
}

TEST_F(GameControllerTest, ALaterLaunchStartsBeforeTheFirstFrameWithTheStartPopupClosed) {
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, 4);
    LoadShell();
    EXPECT_EQ(TakeLog(), Lines{}) << "nothing starts while the level loads";

    // The log was still empty after the load, so the start belongs to this step and not to
    // loading.
    ExactFrames();
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 4)", "event start"}));
    ExactSeconds(2.0f);
    EXPECT_EQ(TakeLog(), Lines{}) << "exactly one start";
    EXPECT_FALSE(Obj("UI/StartPopup").activeSelf());
    EXPECT_TRUE(Shown("UI/Overlay/Body"));
}

TEST_F(GameControllerTest, TheScreenIsUncoveredOverOneSecondOfRealTimeAtStartUp) {
    MarkFirstGamePlayed();
    LoadShell();
    EXPECT_EQ(FadeAlpha(), 1.0f);
    // With game time stopped, the fade can move only if it counts real time: half a second takes
    // the alpha from 1 to about 0.5.
    world.time().SetTimeScale(0.0f);
    ExactSeconds(0.5f);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.02f);
    ExactSeconds(0.5f);
    EXPECT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(GameControllerTest, CallsThatDoNotFitTheStateAreIgnored) {
    LoadShell();
    ExactSeconds(0.5f);
    Controller().GameWin();
    Controller().GameLose();
    EXPECT_EQ(TakeLog(), Lines{}) << "no run to end";

    // The second call finds a run in progress and adds neither a log line nor an event.
    Controller().GameStart();
    Controller().GameStart();
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));

    // The loss ends the run, so the win after it has nothing to end: the first result stands.
    Controller().GameLose();
    Controller().GameWin();
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Game LOSE (level 1)", "event lose"}));

    // A finished run can be started again. The win leaves the level at 1, since moving on is the
    // work of NextLevel.
    Controller().GameStart();
    Controller().GameWin();
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start",
                                "GameController: Game WIN (level 1)", "event win"}));
}

TEST_F(GameControllerTest, NextLevelWhileIdleStillAdvancesAndStarts) {
    LoadShell();
    ExactSeconds(0.5f);
    Controller().NextLevel();
    // No run was in progress, so "event win" is absent, although the win line is still logged.
    // That line names level 1 because it is written before the number goes up.
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Game WIN (level 1)", "event level 2",
                                "GameController: Start Game (level 2)", "event start"}));
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(saved.GetInt(GameVariables::LevelNumberSaveKey), 2);
    EXPECT_TRUE(Controller().IsGameStart());
}

TEST_F(GameControllerTest, NextLevelAtTheLargestLevelNumberStaysThere) {
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, INT_MAX);
    LoadShell();
    Seconds(0.5f);
    // The level already stands at the maximum, so this call must start a run without raising the
    // number.
    Controller().NextLevel();
    EXPECT_EQ(Level(), GameVariables::MaxLevelNumber) << "a saved INT_MAX loads as the largest";
    // The store held INT_MAX before, so this also shows that NextLevel writes the limited number
    // back.
    EXPECT_EQ(saved.GetInt(GameVariables::LevelNumberSaveKey), GameVariables::MaxLevelNumber);
    EXPECT_TRUE(Controller().IsGameStart());
}

TEST_F(GameControllerTest, NextLevelWhileRunningWinsThenLogsTheWinAgainThenStartsTheNextLevel) {
    MarkFirstGamePlayed();
    LoadShell();
    ExactSeconds(0.5f);
    TakeLog();
    Controller().NextLevel();
    // The first pair ends the run in progress. The second win line comes from the advance itself
    // and brings the level event instead of another win event.
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Game WIN (level 1)", "event win",
                                "GameController: Game WIN (level 1)", "event level 2",
                                "GameController: Start Game (level 2)", "event start"}));
}

TEST_F(GameControllerTest, ARestartDuringSlowMotionTakesOneSecondOfRealTimeAndEndsTheSlowMotion) {
    MarkFirstGamePlayed();
    LoadShell();
    ExactSeconds(1.0f);
    TakeLog();
    // At this scale one real second is 0.25 s of game time, so a restart counted in game time
    // would need four real seconds.
    world.time().SetTimeScale(0.25f);

    Controller().RestartLevel();
    EXPECT_EQ(TakeLog(), Lines{"GameController: RESTART Game (level 1)"});
    ExactSeconds(0.5f);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.02f) << "the fade covers the screen in real time";

    // This brings the wait to 0.95 s, and the last 0.05 s below completes the second.
    ExactSeconds(0.45f);
    EXPECT_EQ(TakeLog(), Lines{}) << "not restarted before the second is over";
    EXPECT_EQ(world.time().timeScale(), 0.25f);
    EXPECT_TRUE(Controller().IsGameStart()) << "the run in progress is not ended";

    ExactSeconds(0.05f);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}))
        << "a new run without a GameOverEvent for the old one";
    // The scale was still 0.25 at 0.95 s, so it returns to normal together with the new start and
    // not at the request.
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    ExactSeconds(1.0f);
    EXPECT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(GameControllerTest, ARestartCompletesWhileTheGameIsPaused) {
    MarkFirstGamePlayed();
    LoadShell();
    ExactSeconds(1.0f);
    // A wait in game time would never end at scale 0.
    world.time().SetTimeScale(0.0f);
    TakeLog();
    Controller().RestartLevel();
    ExactSeconds(1.0f);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: RESTART Game (level 1)",
                                "GameController: Start Game (level 1)", "event start"}));
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(GameControllerTest, ARestartBeforeTheFirstGameOpensTheStartPopupAgain) {
    LoadShell();
    ExactSeconds(0.5f);
    Click("UI/StartPopup/Body/StartButton");
    ExactSeconds(1.0f);
    ASSERT_FALSE(Shown("UI/StartPopup"));
    TakeLog();

    // The first-game key is still missing after the run above, so the restart leads back to the
    // popup instead of a new run.
    Controller().RestartLevel();
    ExactSeconds(1.5f);
    EXPECT_EQ(TakeLog(), Lines{"GameController: RESTART Game (level 1)"})
        << "no run starts without the button";
    EXPECT_FALSE(Controller().IsGameStart());
    EXPECT_TRUE(Shown("UI/StartPopup/Body"));
}

TEST_F(GameControllerTest, EachOfTwoQuickRestartsEndsWithItsOwnStart) {
    MarkFirstGamePlayed();
    LoadShell();
    ExactSeconds(1.0f);
    TakeLog();
    Controller().RestartLevel();
    // The requests come at 0 s and 0.5 s, and their starts at 1.0 s and 1.5 s: the second request
    // does not cancel the first.
    ExactSeconds(0.5f);
    Controller().RestartLevel();
    ExactSeconds(0.5f);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: RESTART Game (level 1)",
                                "GameController: RESTART Game (level 1)",
                                "GameController: Start Game (level 1)", "event start"}));
    ExactSeconds(0.5f);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
    // Two overlapping restarts must not leave the screen covered.
    ExactSeconds(1.0f);
    EXPECT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(GameControllerTest, ALaterControllerRemovesItselfAndKeepsTheFirst) {
    MarkFirstGamePlayed();
    LoadShell();
    GameController* first = GameController::Instance();
    // The first controller already exists here, so the one in this scene is the copy that has to
    // give way.
    Load(R"({ "objects": [ { "name": "SecondController",
                             "components": [ { "type": "GameController" } ] } ] })");
    ExactSeconds(0.5f);
    EXPECT_EQ(GameController::Instance(), first);
    EXPECT_EQ(world.Find("SecondController"), nullptr);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}))
        << "the copy started nothing";
}

}  // namespace
}  // namespace gf
