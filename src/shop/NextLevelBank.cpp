#include "shop/NextLevelBank.h"

#include <algorithm>
#include <cassert>
#include <iostream>

#include "core/GameController.h"
#include "core/GameVariables.h"
#include "core/Room.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void NextLevelBank::Start() {
    _saveKeyPrefix = gameObject().name();
    LoadCurrentSum();
    StopRoutine(_initCoroutine);
    _initCoroutine = StartRoutine(InitCoroutine());
}

void NextLevelBank::OnDestroy() {
    if (_machineCreatedToken != 0 && _bankMachine != nullptr)
        _bankMachine->CreateMachineEvent.Unsubscribe(_machineCreatedToken);
    _machineCreatedToken = 0;
}

void NextLevelBank::CollectSaveKeys(std::vector<std::string>& keys) const {
    keys.push_back(SaveKeyFor(gameObject().name()));
}

void NextLevelBank::AddMoney(int value) {
    // What is missing is never negative, even for a saved sum above a lowered target.
    const int missing = std::max(0, _targetSum - _currentSum);
    SetCurrentSum(_currentSum + std::clamp(value, 0, missing));
}

void NextLevelBank::LoadCurrentSum() {
    // A sum saved against a larger target still completes this one.
    const GameVariables::LoadScope loading(GameVariables::RequireInstance());
    const int saved = GameVariables::RequireInstance().LoadInt(SaveKey(), 0);
    _isLoading = true;
    SetCurrentSum(std::clamp(saved, 0, std::max(0, _targetSum)));
    _isLoading = false;
}

void NextLevelBank::SaveCurrentSum() {
    GameVariables::RequireInstance().SaveInt(SaveKey(), _currentSum);
}

void NextLevelBank::SetCurrentSum(int value) {
    _currentSum = value;
    SaveCurrentSum();
    if (CurrentSumChangedEvent.HasHandlers())
        CurrentSumChangedEvent.Raise(_currentSum);
    // Reached once per level run: a later write of the full sum must not advance the level again.
    if (_currentSum == _targetSum && !_isTargetSumReached)
        TargetSumReached();
}

void NextLevelBank::TargetSumReached() {
    _isTargetSumReached = true;
    _isFilledInPlay = !_isLoading;
    if (_isFilledInPlay)
        world().audio().Play(platform::Sound::BankFull);
    if (TargetSumReachedEvent.HasHandlers())
        TargetSumReachedEvent.Raise();
    StopRoutine(_goNextCoroutine);
    _goNextCoroutine = StartRoutine(GoNextCoroutine());
}

platform::Routine NextLevelBank::GoNextCoroutine() {
    co_await platform::Wait::Seconds(GoNextDelay);
    // A full bank found at a launch is an advance that was cut short only while the level number
    // is still its room's; past it, the room was left behind already and nothing happens again.
    // A bank outside the rooms (no room loader placed it) always moves on.
    const Room* room = Room::Of(gameObject());
    const bool isPlaced = room != nullptr && room->LevelNumber() > 0;
    if (isPlaced && !room->IsLastRoom() &&
        GameVariables::RequireInstance().LevelNumber() > room->LevelNumber())
        co_return;
    // The follow-up machine and the new level number are saved in one commit.
    const GameVariables::SaveBatch batch(GameVariables::RequireInstance());
    if (_nextMachine != nullptr) {
        _nextMachine->OpenMachine();
        if (_createNextMachine)
            _nextMachine->CreateMachine();
    }
    if (!_isIterateLevel)
        co_return;
    // Only a bank that moves the game on needs the controller; one in a level without it stays
    // full.
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        std::cerr << "NextLevelBank: " << gameObject().Path()
                  << ": no GameController to move the game on\n";
        co_return;
    }
    if (isPlaced && room->IsLastRoom()) {
        // The end of the content: the bank stays full and the level number stays.
        controller->CompleteFactory(_isFilledInPlay);
    } else {
        controller->NextLevel();
    }
}

platform::Routine NextLevelBank::InitCoroutine() {
    // A bank machine restored as created while the level loads gets no camera view.
    co_await platform::Wait::Seconds(WatchMachineDelay);
    assert(_bankMachine != nullptr && "the next-level bank needs its machine");
    if (_machineCreatedToken == 0)
        _machineCreatedToken =
            _bankMachine->CreateMachineEvent.Subscribe(this, &NextLevelBank::OnMachineCreated);
}

void NextLevelBank::OnMachineCreated(Machine& /*machine*/) {
    StopRoutine(_initViewCoroutine);
    _initViewCoroutine = StartRoutine(InitViewCoroutine());
}

platform::Routine NextLevelBank::InitViewCoroutine() {
    co_await platform::Wait::Seconds(_initViewDelay);
    _cameraObject->SetActive(true);
    co_await platform::Wait::Seconds(_initViewDuration);
    _cameraObject->SetActive(false);
}

GF_REGISTER_COMPONENT(NextLevelBank);

}  // namespace gf
