// Starts and ends the level runs. The very first launch waits for the start popup's button, every
// later one starts at once; a run ends as a win or a loss; a restart goes behind the full-screen
// Fade and starts again; NextLevel moves on to the next level. Announces each start and end on the
// bus (GameStartEvent, GameOverEvent) and in the log; raises the level number in GameVariables.
#pragma once

#include "core/GameVariables.h"
#include "platform/scene/FirstWinsSingleton.h"
#include "platform/scene/Routine.h"

namespace gf {

class GameController : public platform::FirstWinsSingleton<GameController> {
  public:
    // Written by the start-money pick-up once the first game has begun; only its presence counts.
    static constexpr const char* IsNoFirstGameSaveKey = "IsNoFirstGame";
    // Seconds of real time the fade takes to cover and to uncover the screen on a restart.
    static constexpr float FadeDuration = 1.0f;
    static constexpr float RestartDuration = 1.0f;

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // True while a level run is in progress.
    bool IsGameStart() const { return _isGameStart; }

    // Starts a level run unless one is in progress.
    void GameStart();
    // End the run in progress; ignored when none is.
    void GameWin();
    void GameLose();
    // Covers the screen, and a second of real time later sends LevelRestartEvent (the player goes
    // back to its room's start), uncovers it and begins the run again (after the first game;
    // before it, the start popup opens again). Each call runs its own restart to the end. Nothing
    // saved changes (coins, bought machines, levels and rooms stay as they are), nothing is
    // reloaded and no GameOverEvent is sent.
    void RestartLevel();
    // Wins the run (if one is in progress), raises the level number (never past INT_MAX) and
    // starts the next run.
    void NextLevel();
    // The last room's bank is full: logs that the factory is complete and announces it
    // (FactoryCompleteEvent); the level number stays. When it has just filled, the run is won
    // first and another begins in the same room, so that the player keeps playing.
    void CompleteFactory(bool isJustFilled);

  private:
    platform::Routine RestartSceneCoroutine();
    // Uncovers the screen and either starts a run or opens the start popup.
    void SetDefaultValues();
    void LogLine(const char* text) const;
    void EndGame(bool isWin);

    bool _isGameStart = false;
};

}  // namespace gf
