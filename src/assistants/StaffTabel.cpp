/*
 * Turns the creation of the board's machine into hired assistants. Start subscribes to the
 * machine; its event starts a delayed routine that reads both saved counts, hires up to them and
 * then subscribes to their changes, so later raises go through the same spawn methods. Two running
 * counters, shared by the first hiring and the later ones, hold how many of each kind have been
 * hired. OnDestroy takes the subscriptions back.
 */
#include "assistants/StaffTabel.h"

#include <cassert>

#include "assistants/ProductionAssistant.h"
#include "assistants/ShopAssistant.h"
#include "core/SaveableVariable.h"
#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "production/DyeMachine.h"
#include "production/HangerMachine.h"
#include "production/Machine.h"
#include "production/PrintMachine.h"

namespace gf {

using platform::Wait;

void StaffTabel::Start() {
    for (SaveableVariable* variable : {_managersCount, _loadersCount, _dronesSpeed, _dronesPower}) {
        if (variable != nullptr)
            variable->SetSpendKind("staff");
    }
    _initRoutine = StartRoutine(InitCoroutine());
    Machine* machine = world().Resolve(_staffMachine);
    assert(machine != nullptr && "a staff board needs its machine");
    // The token is kept because OnDestroy needs it to end this subscription.
    _machineToken = machine->CreateMachineEvent.Subscribe(this, &StaffTabel::OnMachineCreated);
}

Machine* StaffTabel::StaffMachine() const {
    return world().Resolve(_staffMachine);
}

void StaffTabel::OnDisable() {
    if (_cameraObject != nullptr)
        _cameraObject->SetActive(false);
}

void StaffTabel::OnDestroy() {
    // The machine may be gone before the board, so the reference is resolved again and a missing
    // machine is passed over.
    if (Machine* machine = world().Resolve(_staffMachine); machine != nullptr)
        machine->CreateMachineEvent.Unsubscribe(_machineToken);
    _machineToken = 0;
    StopListening();
}

// A zero token means not subscribed, which is the case when the board goes before CreateCoroutine
// has got past its wait.
void StaffTabel::StopListening() {
    // The counts are children of the board and go with it.
    if (_managersToken != 0)
        _managersCount->ValueChangedEvent.Unsubscribe(_managersToken);
    if (_loadersToken != 0)
        _loadersCount->ValueChangedEvent.Unsubscribe(_loadersToken);
    _managersToken = 0;
    _loadersToken = 0;
}

platform::Routine StaffTabel::InitCoroutine() {
    // Example: a creation at 0 s reaches the check in CreateCoroutine at 3 s, before the flag
    // rises at 5 s, so no view plays; one at 10 s reaches it at 13 s and gets the view.
    co_await Wait::Seconds(ViewAllowedAfter);
    _flag1 = true;
}

void StaffTabel::OnMachineCreated(Machine& /*machine*/) {
    // A second announcement restarts the wait; the counters keep it from hiring twice.
    StopRoutine(_createRoutine);
    _createRoutine = StartRoutine(CreateCoroutine(HireDelay));
}

platform::Routine StaffTabel::CreateCoroutine(float delay) {
    co_await Wait::Seconds(delay);

    _managersCount->Initialize();
    SpawnShopAssistants(_managersCount->Value());
    // The routine can run again after a second announcement. Subscribing twice would overwrite the
    // first token, and that subscription could then no longer be removed.
    if (_managersToken == 0) {
        _managersToken =
            _managersCount->ValueChangedEvent.Subscribe(this, &StaffTabel::SpawnShopAssistants);
    }

    _loadersCount->Initialize();
    SpawnProductionAssistants(_loadersCount->Value());
    if (_loadersToken == 0) {
        _loadersToken = _loadersCount->ValueChangedEvent.Subscribe(
            this, &StaffTabel::SpawnProductionAssistants);
    }

    if (_flag1) {
        StopRoutine(_viewRoutine);
        _viewRoutine = StartRoutine(InitViewCoroutine());
    }
}

platform::Routine StaffTabel::InitViewCoroutine() {
    // The camera is optional in the scene; without one the view ends at once.
    if (_cameraObject == nullptr)
        co_return;
    _cameraObject->SetActive(true);
    co_await Wait::Seconds(_initViewDuration);
    _cameraObject->SetActive(false);
}

// The argument is the total wanted, not the number to add: going from 2 to 5 hires three.
void StaffTabel::SpawnShopAssistants(int finalCount) {
    // Lowering the count dismisses nobody.
    while (_currentShopAssistantCount < finalCount) {
        CreateShopAssistant();
        ++_currentShopAssistantCount;
    }
}

void StaffTabel::SpawnProductionAssistants(int finalCount) {
    while (_currentProductionAssistantCount < finalCount) {
        CreateProductionAssistant();
        ++_currentProductionAssistantCount;
    }
}

void StaffTabel::CreateProductionAssistant() {
    platform::GameObject* object = world().Instantiate(*_productionAssistantPrefab, _spawnPoint);
    auto* assistant = object->GetComponent<ProductionAssistant>();
    assert(assistant != nullptr && "the production assistants' template has a ProductionAssistant");
    assistant->SetDyeMachines(_dyeMachines);
    assistant->SetPrintMachines(_printMachines);
    assistant->SetBasketPosition(_basketPosition);
    assistant->SetVariables(*_dronesSpeed, *_dronesPower);
}

void StaffTabel::CreateShopAssistant() {
    platform::GameObject* object = world().Instantiate(*_shopAssistantPrefab, _spawnPoint);
    auto* assistant = object->GetComponent<ShopAssistant>();
    assert(assistant != nullptr && "the shop assistants' template has a ShopAssistant");
    assistant->SetPrintMachines(_printMachines);
    assistant->SetHangers(_hangers);
    assistant->SetBasketPosition(_basketPosition);
    assistant->SetVariables(*_dronesSpeed, *_dronesPower);
}

GF_REGISTER_COMPONENT(StaffTabel);

}  // namespace gf
