/*
 * Plays a short camera view some seconds after the board's machine is created, unless the creation
 * falls in the opening seconds. Start launches the timer that sets the flag and subscribes to the
 * machine; a creation starts a delayed check of that flag, which hands over to the view routine.
 */
#include "progression/PlayerTabel.h"

#include <cassert>

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"

namespace gf {

using platform::Wait;

void PlayerTabel::Start() {
    _initRoutine = StartRoutine(InitCoroutine());
    Machine* machine = world().Resolve(_machine);
    assert(machine != nullptr && "a player board needs its machine");
    _machineToken = machine->CreateMachineEvent.Subscribe(this, &PlayerTabel::OnMachineCreated);
}

void PlayerTabel::OnDisable() {
    if (_cameraObject != nullptr)
        _cameraObject->SetActive(false);
}

void PlayerTabel::OnDestroy() {
    if (Machine* machine = world().Resolve(_machine); machine != nullptr)
        machine->CreateMachineEvent.Unsubscribe(_machineToken);
    _machineToken = 0;
}

platform::Routine PlayerTabel::InitCoroutine() {
    co_await Wait::Seconds(ViewAllowedAfter);
    _flag1 = true;
}

void PlayerTabel::OnMachineCreated(Machine& /*machine*/) {
    StopRoutine(_createRoutine);
    _createRoutine = StartRoutine(CreateCoroutine(ViewDelay));
}

platform::Routine PlayerTabel::CreateCoroutine(float delay) {
    co_await Wait::Seconds(delay);
    // The flag is read after the delay, not at the creation: a creation 1 second in is checked at
    // 4 seconds and shows nothing.
    if (_flag1) {
        StopRoutine(_viewRoutine);
        _viewRoutine = StartRoutine(InitViewCoroutine());
    }
}

platform::Routine PlayerTabel::InitViewCoroutine() {
    if (_cameraObject == nullptr)
        co_return;
    _cameraObject->SetActive(true);
    co_await Wait::Seconds(_initViewDuration);
    _cameraObject->SetActive(false);
}

GF_REGISTER_COMPONENT(PlayerTabel);

}  // namespace gf
