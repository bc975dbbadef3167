#include "core/GameController.h"

#include <string>

#include "core/EventManager.h"
#include "core/GameEventsHandler.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PrefsStore.h"

namespace gf {
namespace {

using platform::Routine;
using platform::Wait;

constexpr const char* kStartLine = "GameController: Start Game (level ";
constexpr const char* kWinLine = "GameController: Game WIN (level ";
constexpr const char* kLoseLine = "GameController: Game LOSE (level ";
constexpr const char* kRestartLine = "GameController: RESTART Game (level ";
constexpr const char* kCompleteLine = "GameController: Factory COMPLETE (level ";

// Asks the full-screen fade, which lives in the UI, to cover or uncover the screen; a level without
// the Fade goes on unfaded.
void FadeScreen(bool cover, float duration) {
    ScreenFadeEvent& evt = GameEventsHandler::ScreenFadeEvent();
    evt.Cover = cover;
    evt.Duration = duration;
    EventManager::Broadcast(evt);
}

}  // namespace

void GameController::Awake() {
    ClaimInstance();
}

void GameController::Start() {
    if (!IsInstance())
        return;
    SetDefaultValues();
}

void GameController::OnDestroy() {
    ReleaseInstance();
}

void GameController::SetDefaultValues() {
    FadeScreen(false, FadeDuration);
    _isGameStart = false;
    // A level without the interface's start popup (nothing hears the prompt) starts the first game
    // at once, as every later one starts.
    if (world().prefs().HasKey(IsNoFirstGameSaveKey) ||
        EventManager::ListenerCount<StartPromptEvent>() == 0) {
        GameStart();
    } else {
        EventManager::Broadcast(GameEventsHandler::StartPromptEvent());
    }
}

void GameController::GameStart() {
    if (_isGameStart)
        return;
    LogLine(kStartLine);
    _isGameStart = true;
    EventManager::Broadcast(GameEventsHandler::GameStartEvent());
}

void GameController::GameWin() {
    EndGame(true);
}

void GameController::GameLose() {
    EndGame(false);
}

void GameController::EndGame(bool isWin) {
    if (!_isGameStart)
        return;
    LogLine(isWin ? kWinLine : kLoseLine);
    _isGameStart = false;
    gf::GameOverEvent& evt = GameEventsHandler::GameOverEvent();
    evt.IsWin = isWin;
    EventManager::Broadcast(evt);
}

void GameController::RestartLevel() {
    LogLine(kRestartLine);
    // Not cancelled by a later restart: each one ends with its own fresh start.
    StartRoutine(RestartSceneCoroutine());
}

Routine GameController::RestartSceneCoroutine() {
    FadeScreen(true, FadeDuration);

    // Real time, so that a paused or slowed game restarts all the same.
    float elapsed = 0.0f;
    while (elapsed < RestartDuration) {
        elapsed += time().unscaledDeltaTime();
        co_await Wait::NextFrame();
    }

    // A tutorial may have left the game in slow motion; the new run starts at full speed.
    world().time().SetTimeScale(1.0f);
    EventManager::Broadcast(GameEventsHandler::LevelRestartEvent());
    SetDefaultValues();
}

void GameController::NextLevel() {
    // Whatever the end of this run and the start of the next one save lands in one commit.
    const GameVariables::SaveBatch batch(GameVariables::RequireInstance());
    GameWin();
    // Logged again, whether or not a run was won just now.
    LogLine(kWinLine);
    GameVariables::RequireInstance().IterateLevelNumber();
    world().audio().Play(platform::Sound::LevelWon);
    GameStart();
}

void GameController::CompleteFactory(bool isJustFilled) {
    if (isJustFilled) {
        GameWin();
        world().audio().Play(platform::Sound::LevelWon);
        GameStart();
    }
    LogLine(kCompleteLine);
    EventManager::Broadcast(GameEventsHandler::FactoryCompleteEvent());
}

void GameController::LogLine(const char* text) const {
    log().Line(text + std::to_string(GameVariables::RequireInstance().LevelNumber()) + ")");
}

GF_REGISTER_COMPONENT(GameController);

}  // namespace gf
