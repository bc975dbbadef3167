/*
 * Drives production with a countdown that Update runs only while the machine is created and its
 * output has room. CreateMachine must come first: it sets the timer, applies the cooldown and
 * capacity of the current levels and subscribes to later level changes. Those changes replace the
 * cooldown or the capacity and leave the countdown alone. Progress displays read the same timer
 * and cooldown.
 */
#include "production/DyeMachine.h"

#include "core/SaveableVariable.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "production/DyeFactory.h"

namespace gf {

void DyeMachine::OpenMachine(ColorType color) {
    // The colour is set before opening, so code that runs during the opening already reads the new
    // one.
    SetColor(color);
    OpenMachine();
}

void DyeMachine::CreateMachine() {
    Machine::CreateMachine();
    // The first component comes after the cooldown the machine had before its speed level applied.
    _nextCreateTimer = _creatingCooldown;

    // Initialized before its value is read, because that value is the index into the cooldown
    // table; at() throws std::out_of_range for a level the table does not cover.
    _speedLevel->Initialize();
    _creatingCooldown = _creatingCooldownBySpeedLevelValues.at(_speedLevel->Value());
    // Subscribed once, however often the machine is created.
    if (_speedLevelToken == 0)
        _speedLevelToken =
            _speedLevel->ValueChangedEvent.Subscribe(this, &DyeMachine::OnSpeedLevelChanged);

    _storageLevel->Initialize();
    createdItemsStack->SetStackSize(_storageByLevelValues.at(_storageLevel->Value()));
    if (_storageLevelToken == 0)
        _storageLevelToken =
            _storageLevel->ValueChangedEvent.Subscribe(this, &DyeMachine::OnStorageLevelChanged);

    SetIsWork(true);
}

void DyeMachine::Update() {
    if (!IsCreated())
        return;
    SetIsWork(!createdItemsStack->IsFool());
    // A full output leaves the timer as it stands: stopped with 1.5 s to go, the machine resumes
    // with 1.5 s once there is room.
    if (!IsWork())
        return;
    _nextCreateTimer -= time().deltaTime();
    if (_nextCreateTimer > 0.0f)
        return;
    const platform::Transform& spawn = _spawnPoint->transform();
    Dye* dye = DyeFactory::RequireInstance().Create(_color, spawn.position(), spawn.rotation());
    createdItemsStack->AddItem(dye->gameObject().GetComponent<CollectableItem>());
    // An overshoot is not carried over: the next component takes a whole cooldown.
    _nextCreateTimer = _creatingCooldown;
}

void DyeMachine::OnDestroy() {
    // A zero token means CreateMachine never subscribed, as when a machine is destroyed before it
    // was created.
    if (_speedLevelToken != 0)
        _speedLevel->ValueChangedEvent.Unsubscribe(_speedLevelToken);
    if (_storageLevelToken != 0)
        _storageLevel->ValueChangedEvent.Unsubscribe(_storageLevelToken);
    _speedLevelToken = 0;
    _storageLevelToken = 0;
    Machine::OnDestroy();
}

void DyeMachine::SetColor(ColorType color) {
    _color = color;
    ChangeColorEvent.Raise(_color);
}

// With 1 s left of a 4 s cooldown, a change to 2 s still delivers the next component after 1 s,
// and the later ones every 2 s.
void DyeMachine::OnSpeedLevelChanged(int level) {
    // The running timer keeps going; the new cooldown counts from the next component.
    _creatingCooldown = _creatingCooldownBySpeedLevelValues.at(level);
}

void DyeMachine::OnStorageLevelChanged(int level) {
    createdItemsStack->SetStackSize(_storageByLevelValues.at(level));
}

// The event passes the machine but the progress interface promises a handler without arguments, so
// a lambda owns the handler and drops the argument.
platform::EventToken DyeMachine::SubscribeWorkStatusChanged(std::function<void()> handler) {
    return WorkStatusChangedEvent.Subscribe(
        [handler = std::move(handler)](Machine& /*machine*/) { handler(); });
}

void DyeMachine::UnsubscribeWorkStatusChanged(platform::EventToken token) {
    WorkStatusChangedEvent.Unsubscribe(token);
}

GF_REGISTER_COMPONENT(DyeMachine);

}  // namespace gf
