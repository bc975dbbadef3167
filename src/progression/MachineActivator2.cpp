#include "progression/MachineActivator2.h"

#include <algorithm>
#include <cassert>

#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"

namespace gf {

void MachineActivator2::Start() {
    const platform::GameObject* parent = gameObject().parent();
    assert(parent != nullptr && "a machine activator is keyed by its parent's name");
    _saveKeyPrefix = parent->name();
    LoadCurrentSum();
}

void MachineActivator2::CollectSaveKeys(std::vector<std::string>& keys) const {
    if (const platform::GameObject* parent = gameObject().parent())
        keys.push_back(SaveKeyFor(parent->name()));
}

std::string MachineActivator2::SaveKey() const {
    return SaveKeyFor(_saveKeyPrefix);
}

std::string MachineActivator2::SaveKeyFor(const std::string& prefix) const {
    return prefix.empty() ? std::string() : prefix + _currentSumSaveKey;
}

void MachineActivator2::AddMoney(int value) {
    const int missing = std::max(0, _cost - _currentSum);
    const bool wasReached = _isTargetSumReached;
    SetCurrentSum(_currentSum + std::clamp(value, 0, missing));
    // Heard when paid for here, not when a launch finds it paid.
    if (_isTargetSumReached && !wasReached)
        world().audio().Play(platform::Sound::Buy);
}

void MachineActivator2::LoadCurrentSum() {
    const GameVariables::LoadScope loading(GameVariables::RequireInstance());
    int saved = 0;
    GameVariables::RequireInstance().TryLoadInt(SaveKey(), saved);
    // A sum saved under a higher price (the level was retuned) still buys the machine, and a
    // damaged negative one counts as nothing paid.
    SetCurrentSum(std::clamp(saved, 0, std::max(0, _cost)));
}

void MachineActivator2::SaveCurrentSum() {
    GameVariables::RequireInstance().SaveInt(SaveKey(), _currentSum);
}

void MachineActivator2::SetCurrentSum(int value) {
    _currentSum = value;
    SaveCurrentSum();
    if (CurrentSumChangedEvent.HasHandlers())
        CurrentSumChangedEvent.Raise(_currentSum);
    if (_currentSum == _cost)
        OnTargetSumReached();
}

void MachineActivator2::OnTargetSumReached() {
    // Paying nothing into a paid activator must not buy the machine a second time.
    if (_isTargetSumReached)
        return;
    _isTargetSumReached = true;
    if (TargetSumReachedEvent.HasHandlers())
        TargetSumReachedEvent.Raise();
    StopRoutine(_createMachineRoutine);
    _createMachineRoutine = StartRoutine(DelayCreateMachineCoroutine());
}

platform::Routine MachineActivator2::DelayCreateMachineCoroutine() {
    co_await platform::Wait::Seconds(CreateMachineDelay);
    // Everything the new machine sets off (the next machines of its chain, the component machine
    // its colours call for, its upgrade levels) is saved in the one commit of the purchase.
    const GameVariables::SaveBatch batch(*GameVariables::Instance());
    _machine->CreateMachine();
}

GF_REGISTER_COMPONENT(MachineActivator2);

}  // namespace gf
