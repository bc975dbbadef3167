/*
 * Turns the start and end of a level run into analytics events. OnGameStart zeroes the play timer
 * and sets the running flag, Update adds frame time while the flag is set, and OnGameOver sends
 * the total and clears the flag. Listeners are added only by the component that claimed the
 * instance.
 */
#include "core/StatModule.h"

#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "platform/app/AnalyticsClient.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {
namespace {

std::string LevelName() {
    const GameVariables& variables = GameVariables::RequireInstance();
    return StatModule::LevelProgressionPrefix + std::to_string(variables.LevelNumber());
}

}  // namespace

void StatModule::Awake() {
    if (!ClaimInstance())
        return;

    // The client reports its own delivery failures.
    world().analytics().Initialize();
    _isGameStart = false;
    _playTimer = 0.0f;
    EventManager::AddListener(this, &StatModule::OnGameOver);
    EventManager::AddListener(this, &StatModule::OnGameStart);
}

void StatModule::Update() {
    if (_isGameStart)
        _playTimer += time().deltaTime();
}

void StatModule::OnDestroy() {
    // A component that failed to claim the instance added no listeners, so it has none to remove.
    if (!ReleaseInstance())
        return;
    EventManager::RemoveListener(this, &StatModule::OnGameOver);
    EventManager::RemoveListener(this, &StatModule::OnGameStart);
}

void StatModule::OnGameStart(GameStartEvent&) {
    world().analytics().ProgressionEvent(platform::ProgressionStatus::Start, LevelName());
    _isGameStart = true;
    _playTimer = 0.0f;
}

void StatModule::OnGameOver(GameOverEvent& evt) {
    const auto status =
        evt.IsWin ? platform::ProgressionStatus::Complete : platform::ProgressionStatus::Fail;
    // Whole seconds, halves to the even neighbour (the default rounding mode).
    const long playSeconds = std::lrint(_playTimer);
    // A win on level 3 after 12.5 seconds is sent as Complete with "Level_3" and "PlayTime_12";
    // 13.5 seconds would give "PlayTime_14".
    world().analytics().ProgressionEvent(status, LevelName(),
                                         PlayTimeProgressionPrefix + std::to_string(playSeconds));
    // Stops the timer; its total stays until the next start zeroes it.
    _isGameStart = false;
}

GF_REGISTER_COMPONENT(StatModule);

}  // namespace gf
