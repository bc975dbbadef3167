/*
 * Chooses the scene index for a level number; LoadLevel returns and logs that index, and loads
 * nothing itself. Past the prepared levels the loop mode decides. The random choice and its
 * completion mark are kept in the store through GameVariables, whose instance must exist before
 * these calls.
 */
#include "core/LevelsManager.h"

#include <stdexcept>
#include <string>

#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {
namespace {

// Where the levels go when no continuation applies.
constexpr int kFallbackSceneIndex = 1;

}  // namespace

void LevelsManager::Awake() {
    ClaimInstance();
}

void LevelsManager::OnDestroy() {
    ReleaseInstance();
}

int LevelsManager::LoadLevel(int levelNumber, LevelLoopMode loopMode) {
    if (levelNumber < 0)
        throw std::out_of_range("levelNumber");
    // A new random level and its not-completed mark are saved together.
    const GameVariables::SaveBatch batch(GameVariables::RequireInstance());

    if (levelNumber <= _levelsCount) {
        log().Line("LoadScene1 index " + std::to_string(levelNumber));
        return levelNumber;
    }

    int index = kFallbackSceneIndex;
    if (loopMode == LevelLoopMode::Random) {
        index = GetRandomLevelId();
    } else if (loopMode == LevelLoopMode::Circe && _levelsCount > 0) {
        // Without prepared levels there is no circle to go round: the fallback stands.
        index = levelNumber % _levelsCount;
    }
    // Cleared only after GetRandomLevelId has read it; cleared earlier, the mark would make that
    // method return the saved level every time.
    SetLevelCompleteStatus(false);
    log().Line("LoadScene2 index " + std::to_string(index));
    return index;
}

bool LevelsManager::GetLevelCompleteStatus() const {
    return GameVariables::RequireInstance().LoadInt(RestartFlagSaveKey, DefaultRestartFlag) == 1;
}

void LevelsManager::SetLevelCompleteStatus(bool isComplete) {
    GameVariables::RequireInstance().SaveInt(RestartFlagSaveKey, isComplete ? 1 : 0);
}

// Until the level is marked complete the saved one is returned, so a retry meets the same level. A
// new draw starts after the tutor levels: with 3 of them, the lower bound is 4.
int LevelsManager::GetRandomLevelId() {
    if (!GetLevelCompleteStatus())
        return GameVariables::RequireInstance().LoadInt(RandomLoadLevelNumberSaveKey,
                                                        DefaultRandomLoadLevelNumber);
    const int levelId = random().Range(_tutorLevelsCount + 1, _levelsCount);
    GameVariables::RequireInstance().SaveInt(RandomLoadLevelNumberSaveKey, levelId);
    return levelId;
}

GF_REGISTER_COMPONENT(LevelsManager);

}  // namespace gf
