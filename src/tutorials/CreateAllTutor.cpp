/*
 * Leads the player through five steps with an arrow, each ended by an event: the player's stack
 * changes, the printer's input changes, its output shrinks, clothes reach the hanger, the money
 * stack changes. It starts once the previous machine is created and ends by creating the end
 * machine. That machine's created state is also what tells a later start that the tutorial is
 * done. Each handler acts only in its own step, so events out of turn change nothing.
 */
#include "tutorials/CreateAllTutor.h"

#include <algorithm>

#include "core/GameVariables.h"
#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/HangerMachine.h"
#include "production/Machine.h"

namespace gf {

void CreateAllTutor::Start() {
    // Subscribed before the machine is initialized below, so a creation reported during that call
    // is caught; the _isActive check then keeps the tutorial from starting twice.
    _previousToken = _previousMachine->CreateMachineEvent.Subscribe(
        this, &CreateAllTutor::OnPreviousMachineCreated);
    if (RemoveIfDone())
        return;
    // Machines start in no fixed order: the previous one may not have read its state yet.
    _previousMachine->EnsureInitialized();
    if (_previousMachine->IsCreated() && !_isActive && !_isDone)
        StartTutor();
}

void CreateAllTutor::OnDestroy() {
    // The token is still 0 if Start never ran.
    if (_previousToken != 0)
        _previousMachine->CreateMachineEvent.Unsubscribe(_previousToken);
    _previousToken = 0;
    StopListening();
    if (BorderArrow* arrow = Arrow())
        world().Destroy(&arrow->gameObject());
}

std::string CreateAllTutor::State() const {
    if (_isDone)
        return "done";
    return _isActive ? "step " + std::to_string(_step) : "waiting";
}

BorderArrow* CreateAllTutor::Arrow() const {
    return world().Resolve(_arrow);
}

bool CreateAllTutor::RemoveIfDone() {
    // The end machine's saved creation must be read before it is trusted.
    _tutorEndMacine->EnsureInitialized();
    if (!_tutorEndMacine->IsCreated())
        return false;
    // Keeps the other start paths shut while the object awaits its removal.
    _isDone = true;
    world().Destroy(&gameObject());
    return true;
}

void CreateAllTutor::OnPreviousMachineCreated(Machine&) {
    // The end machine is checked again, as it may have been created since Start.
    if (_isActive || _isDone || RemoveIfDone())
        return;
    StartTutor();
}

void CreateAllTutor::StartTutor() {
    _playerToken =
        _playerItemStack->ChangeItemsCountEvent.Subscribe([this] { OnPlayerItemsChanged(); });
    _printerInToken =
        _printerInItemStack->ChangeItemsCountEvent.Subscribe([this] { OnPrinterInItemsChanged(); });
    _printerOutToken = _printerOutItemStack->ChangeItemsCountEvent.Subscribe(
        [this] { OnPrinterOutItemsChanged(); });
    _hangerToken = _hanger->AddClothesEvent.Subscribe(this, &CreateAllTutor::OnClothesAdded);
    _moneyToken =
        _moneyItemStack->ChangeItemsCountEvent.Subscribe([this] { OnMoneyItemsChanged(); });
    if (BorderArrowService* service = BorderArrowService::Instance())
        _arrow = service->CreateTutorArrow();
    _isActive = true;
    GoToStep(1);
}

void CreateAllTutor::GoToStep(int step) {
    _step = step;
    // Step 3 waits for a drop in the output, so it needs the count at its beginning to compare
    // with.
    if (step == 3)
        _lastPrinterOutSize = _printerOutItemStack->Count();
    BorderArrow* arrow = Arrow();
    if (arrow == nullptr)
        return;
    // Steps count from 1 and points from 0; steps beyond the list keep the last point. With three
    // points, step 5 gives min(4, 2) = 2.
    const std::size_t point = std::min<std::size_t>(step - 1, _arrowPoints.size() - 1);
    arrow->SetTarget(&_arrowPoints[point]->transform());
}

void CreateAllTutor::OnPlayerItemsChanged() {
    if (_isActive && _step == 1)
        GoToStep(2);
}

void CreateAllTutor::OnPrinterInItemsChanged() {
    if (_isActive && _step == 2)
        GoToStep(3);
}

void CreateAllTutor::OnPrinterOutItemsChanged() {
    if (!_isActive || _step != 3)
        return;
    // A device made keeps this step; one taken out moves on.
    const int count = _printerOutItemStack->Count();
    // From 2 devices, one made raises the remembered count to 3; one taken then gives 2, which is
    // less, and step 4 begins.
    if (count < _lastPrinterOutSize)
        GoToStep(4);
    else
        _lastPrinterOutSize = count;
}

void CreateAllTutor::OnClothesAdded(HangerMachine&) {
    if (_isActive && _step == 4)
        GoToStep(5);
}

void CreateAllTutor::OnMoneyItemsChanged() {
    if (_isActive && _step == 5)
        StopTutor();
}

void CreateAllTutor::StopTutor() {
    StopListening();
    _isActive = false;
    // Set before the end machine is created: the previous machine's subscription lasts until
    // OnDestroy, and an event from it must not start the tutorial again.
    _isDone = true;
    _step = StepsCount + 1;
    if (BorderArrow* arrow = Arrow())
        world().Destroy(&arrow->gameObject());
    _arrow.Reset();
    {
        // The end machine's flags and whatever its creation opens land together.
        GameVariables::SaveBatch batch(GameVariables::RequireInstance());
        _tutorEndMacine->CreateMachine();
    }
    world().Destroy(&gameObject());
}

void CreateAllTutor::StopListening() {
    if (_playerToken != 0)
        _playerItemStack->ChangeItemsCountEvent.Unsubscribe(_playerToken);
    if (_printerInToken != 0)
        _printerInItemStack->ChangeItemsCountEvent.Unsubscribe(_printerInToken);
    if (_printerOutToken != 0)
        _printerOutItemStack->ChangeItemsCountEvent.Unsubscribe(_printerOutToken);
    if (_hangerToken != 0)
        _hanger->AddClothesEvent.Unsubscribe(_hangerToken);
    if (_moneyToken != 0)
        _moneyItemStack->ChangeItemsCountEvent.Unsubscribe(_moneyToken);
    // Zeroed tokens make a second call do nothing; OnDestroy calls this again after StopTutor.
    _playerToken = _printerInToken = _printerOutToken = _hangerToken = _moneyToken = 0;
}

GF_REGISTER_COMPONENT(CreateAllTutor);

}  // namespace gf
