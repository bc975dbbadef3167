// Maps level numbers to the indices of the prepared level scenes, continuing in a circle or at
// random after the last one, and keeps whether the current random level was completed. The game
// is one scene whose levels are rooms (LevelRoomLoader), so LoadLevel only chooses and reports the
// index; nothing in the game calls it. Saves through GameVariables.
#pragma once

#include "core/GameVariables.h"
#include "platform/scene/FirstWinsSingleton.h"

namespace gf {

class Level;

// How levels continue after the last prepared one.
enum class LevelLoopMode { Circe = 0, Random = 1 };

class LevelsManager : public platform::FirstWinsSingleton<LevelsManager> {
  public:
    static constexpr const char* RestartFlagSaveKey = "IsRestart";
    static constexpr const char* RandomLoadLevelNumberSaveKey = "RandomLoadLevelNumber";
    static constexpr int DefaultRestartFlag = 1;
    static constexpr int DefaultRandomLoadLevelNumber = 0;

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_levelsCount", &LevelsManager::_levelsCount);
        f("_tutorLevelsCount", &LevelsManager::_tutorLevelsCount);
    }

    void Awake() override;
    void OnDestroy() override;

    // Never set: the game has no level objects of its own.
    Level* CurrentLevel() const { return _currentLevel; }

    // The scene index for `levelNumber`: the number itself up to the prepared count, else chosen by
    // `loopMode` (which also marks the level as not completed). Logs "LoadScene1 index " or
    // "LoadScene2 index " with the index. A negative number throws
    // std::out_of_range("levelNumber").
    int LoadLevel(int levelNumber, LevelLoopMode loopMode);

    // Stored under "IsRestart": 1 (the default) is complete, anything else is not.
    bool GetLevelCompleteStatus() const;
    void SetLevelCompleteStatus(bool isComplete);

  private:
    // The random level to play: the stored one again while it is not completed, else a new draw
    // among the levels after the tutorial ones, stored for next time.
    int GetRandomLevelId();

    int _levelsCount = 0;
    int _tutorLevelsCount = 0;
    Level* _currentLevel = nullptr;
};

}  // namespace gf
