#include "shop/NextLevelBank.h"

#include <algorithm>
#include <cassert>

#include "core/GameController.h"
#include "core/GameVariables.h"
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
    const int saved = GameVariables::RequireInstance().LoadInt(SaveKey(), 0);
    SetCurrentSum(std::clamp(saved, 0, std::max(0, _targetSum)));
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
    if (TargetSumReachedEvent.HasHandlers())
        TargetSumReachedEvent.Raise();
    StopRoutine(_goNextCoroutine);
    _goNextCoroutine = StartRoutine(GoNextCoroutine());
}

platform::Routine NextLevelBank::GoNextCoroutine() {
    co_await platform::Wait::Seconds(GoNextDelay);
    if (_nextMachine != nullptr) {
        _nextMachine->OpenMachine();
        if (_createNextMachine)
            _nextMachine->CreateMachine();
    }
    if (_isIterateLevel) {
        GameController::RequireInstance().NextLevel();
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
