/*
 * Shows a highlight and an arrow once the coins suffice and takes them down when the watched
 * variable changes. Start retires the tutorial, shows it at once or sets `_isWait`, which makes
 * Update check again each frame. StartTutor subscribes to the variable; a change then leads
 * through OnVariableChanged and StopTutor to DestroyTutor, whose routine removes the objects after
 * a delay. OnDestroy releases the subscription and the arrow if the tutorial goes while still
 * active.
 */
#include "tutorials/UpgradeMachineTutor.h"

#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "platform/app/World.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"
#include "ui/Popup.h"

namespace gf {

void UpgradeMachineTutor::Start() {
    _saveableVariable->Initialize();
    if (_saveableVariable->Value() != 0) {
        // The upgrade was bought in an earlier run.
        DestroyTutor();
        return;
    }
    if (GameVariables::RequireInstance().CoinsCount() >= CoinsToStart)
        StartTutor();
    else
        _isWait = true;
}

void UpgradeMachineTutor::Update() {
    if (!_isWait)
        return;
    // Checked before the coins, so an upgrade bought while waiting ends the tutorial however many
    // coins are left.
    if (_saveableVariable->Value() != 0) {
        // Bought before it was shown: nothing left to show.
        DestroyTutor();
        return;
    }
    if (GameVariables::RequireInstance().CoinsCount() < CoinsToStart)
        return;
    // Cleared first, so that the next Update doesn't start the tutorial again and subscribe twice.
    _isWait = false;
    StartTutor();
}

void UpgradeMachineTutor::OnDestroy() {
    // Zero stands for no subscription: the tutorial was never shown, or StopTutor has already let
    // go.
    if (_variableToken != 0)
        _saveableVariable->ValueChangedEvent.Unsubscribe(_variableToken);
    _variableToken = 0;
    if (BorderArrow* arrow = Arrow())
        world().Destroy(&arrow->gameObject());
}

std::string UpgradeMachineTutor::State() const {
    return _isDone ? "done" : _isTutorActive ? "active" : "waiting";
}

BorderArrow* UpgradeMachineTutor::Arrow() const {
    return world().Resolve(_arrow);
}

void UpgradeMachineTutor::StartTutor() {
    _isTutorActive = true;
    _variableToken = _saveableVariable->ValueChangedEvent.Subscribe(
        this, &UpgradeMachineTutor::OnVariableChanged);
    if (_animator != nullptr) {
        _animator->gameObject().SetActive(true);
        _animator->SetBool(IsActiveAnimatorKey, true);
    }
    if (BorderArrowService* service = BorderArrowService::Instance()) {
        BorderArrow* arrow = service->CreateTutorArrow();
        arrow->SetTarget(&_arrowTargetPoint->transform());
        _arrow = arrow;
    }
}

// The new value isn't looked at: whatever change is reported ends the tutorial.
void UpgradeMachineTutor::OnVariableChanged(int) {
    if (_isTutorActive)
        StopTutor();
}

void UpgradeMachineTutor::StopTutor() {
    // Cleared before the steps below, so a further change reported while they run can't enter
    // StopTutor again.
    _isTutorActive = false;
    _saveableVariable->ValueChangedEvent.Unsubscribe(_variableToken);
    _variableToken = 0;
    if (_animator != nullptr)
        _animator->SetBool(IsActiveAnimatorKey, false);
    if (BorderArrow* arrow = Arrow())
        world().Destroy(&arrow->gameObject());
    _arrow.Reset();
    if (_popup != nullptr)
        _popup->ClosePopup();
    if (_tutorEndMachine != nullptr) {
        // Bought inside a payment that saves too: the creation joins its commit.
        GameVariables::SaveBatch batch(GameVariables::RequireInstance());
        _tutorEndMachine->CreateMachine();
    }
    DestroyTutor();
}

void UpgradeMachineTutor::DestroyTutor() {
    _isDone = true;
    _isWait = false;
    // A repeated call restarts the wait instead of leaving two routines running.
    StopRoutine(_destroyRoutine);
    _destroyRoutine = StartRoutine(DestroyRoutine());
}

platform::Routine UpgradeMachineTutor::DestroyRoutine() {
    // The highlight fades out first; the tutorial itself goes a while later. The highlight is
    // this tutorial's to remove, so its object is kept by id across the waits.
    const platform::ObjectId highlight =
        _animator != nullptr ? _animator->gameObject().id() : platform::ObjectId{};
    co_await platform::Wait::Seconds(HighlightLifeTime);
    // Looked up again after the wait, since the object may have been destroyed meanwhile; an empty
    // id from a missing animator is expected to find nothing.
    if (platform::GameObject* object = world().Resolve(highlight))
        world().Destroy(object);
    // 10 - 1 leaves 9 s, so the tutorial's object goes about 10 s after DestroyTutor.
    co_await platform::Wait::Seconds(LifeTime - HighlightLifeTime);
    world().Destroy(&gameObject());
}

GF_REGISTER_COMPONENT(UpgradeMachineTutor);

}  // namespace gf
