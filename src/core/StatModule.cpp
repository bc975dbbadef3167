#include "core/StatModule.h"

#include <cassert>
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
    const GameVariables* variables = GameVariables::Instance();
    assert(variables != nullptr && "level progress needs the GameVariables");
    return StatModule::LevelProgressionPrefix + std::to_string(variables->LevelNumber());
}

}  // namespace

void StatModule::Awake() {
    if (_instance != nullptr && _instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    _instance = this;
    gameObject().SetPersistent(true);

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
    if (_instance != this)
        return;
    EventManager::RemoveListener(this, &StatModule::OnGameOver);
    EventManager::RemoveListener(this, &StatModule::OnGameStart);
    _instance = nullptr;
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
    world().analytics().ProgressionEvent(status, LevelName(),
                                         PlayTimeProgressionPrefix + std::to_string(playSeconds));
    _isGameStart = false;
}

GF_REGISTER_COMPONENT(StatModule);

}  // namespace gf
