// Reports level progress to the world's analytics client: a start event when a level run starts
// and a complete or fail event when it ends, with the level number from GameVariables and the
// run's play time in game seconds. Listens to GameStartEvent and GameOverEvent.
#pragma once

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/scene/FirstWinsSingleton.h"

namespace gf {

class StatModule : public platform::FirstWinsSingleton<StatModule> {
  public:
    static constexpr const char* LevelProgressionPrefix = "Level_";
    static constexpr const char* PlayTimeProgressionPrefix = "PlayTime_";

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnGameStart(GameStartEvent& evt);
    void OnGameOver(GameOverEvent& evt);

    bool _isGameStart = false;
    float _playTimer = 0.0f;
};

}  // namespace gf
