/*
 * Moves a tutorial from idle to done around a popup and the global time scale. BeginTutor either
 * parks the start in `_isPending`, for OnGameStart to repeat, or opens the popup and starts the
 * easing; EndTutor saves the done flag and eases back. Both go through one routine handle, so a
 * new easing replaces the one still running.
 */
#include "tutorials/SlowMotionTutor.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"
#include "ui/Popup.h"

namespace gf {

void SlowMotionTutor::Awake() {
    EventManager::AddListener(this, &SlowMotionTutor::OnGameStart);
}

void SlowMotionTutor::Start() {
    LoadDone();
}

void SlowMotionTutor::OnDestroy() {
    EventManager::RemoveListener(this, &SlowMotionTutor::OnGameStart);
}

void SlowMotionTutor::OnGameStart(GameStartEvent&) {
    if (!_isPending)
        return;
    // Cleared first, because BeginTutor sets it again if the controller still reports that the run
    // has not begun.
    _isPending = false;
    BeginTutor();
}

// Runs once, from Start or from a BeginTutor that comes earlier, so a zone entered early can't
// restart a finished tutorial. The sources can only turn `_isDone` on, never off.
void SlowMotionTutor::LoadDone() {
    if (_isLoaded)
        return;
    _isLoaded = true;
    if (GameVariables* variables = GameVariables::Instance())
        _isDone = _isDone || variables->LoadInt(SaveKey(), 0) != 0;
    _isDone = _isDone || IsDoneByProgress();
}

void SlowMotionTutor::OnDisable() {
    // The second check covers the ease back after EndTutor, when `_isStarted` is already false but
    // the game may still be slow.
    if (!_isStarted && !IsChangingTimeScale())
        return;
    StopRoutine(_changeTimeScaleCoroutine);
    if (_isStarted && _tutorPopup != nullptr)
        _tutorPopup->ClosePopup();
    // `_isDone` is left alone, so a tutorial cut off here can be started again.
    _isStarted = false;
    world().time().SetTimeScale(1.0f);
}

void SlowMotionTutor::CollectSaveKeys(std::vector<std::string>& keys) const {
    keys.push_back(SaveKey());
}

std::string SlowMotionTutor::State() const {
    if (_isStarted)
        return "started";
    return _isDone ? "done" : _isPending ? "waiting" : "idle";
}

std::string SlowMotionTutor::SaveKey() const {
    return std::string(SaveKeyStart).append(gameObject().name()).append("IsDone");
}

bool SlowMotionTutor::BeginTutor() {
    LoadDone();
    if (_isStarted || _isDone)
        return false;
    // Nothing is shown over the start popup: the tutorial waits for the run.
    if (const GameController* controller = GameController::Instance();
        controller != nullptr && !controller->IsGameStart()) {
        _isPending = true;
        return false;
    }
    _isStarted = true;
    if (_tutorPopup != nullptr)
        _tutorPopup->OpenPopup();
    ChangeTimeScale(_timeScale, StartChangeDuration);
    return true;
}

bool SlowMotionTutor::EndTutor() {
    _isPending = false;
    if (!_isStarted)
        return false;
    _isStarted = false;
    _isDone = true;
    if (GameVariables* variables = GameVariables::Instance())
        variables->SaveInt(SaveKey(), 1);
    if (_tutorPopup != nullptr)
        _tutorPopup->ClosePopup();
    ChangeTimeScale(1.0f, FinishChangeDuration);
    return true;
}

void SlowMotionTutor::ChangeTimeScale(float targetValue, float changeDuration) {
    StopRoutine(_changeTimeScaleCoroutine);
    _changeTimeScaleCoroutine = StartRoutine(ChangeTimeScaleCoroutine(targetValue, changeDuration));
}

platform::Routine SlowMotionTutor::ChangeTimeScaleCoroutine(float targetValue,
                                                            float changeDuration) {
    // From the scale of the moment, so that a change cut short eases on from where it stood.
    const float startValue = time().timeScale();
    float elapsed = 0.0f;
    while (elapsed < changeDuration) {
        // Unscaled, or the easing would slow itself down. From 1 to 0.2 over 0.1 s, a first frame
        // of 0.05 s gives p = 0.5 and a scale of 0.6.
        elapsed += time().unscaledDeltaTime();
        const float p = std::min(1.0f, elapsed / changeDuration);
        world().time().SetTimeScale(startValue + (targetValue - startValue) * p);
        co_await platform::Wait::NextFrame();
    }
    // With a duration of 0 the loop, and its division, is skipped and this line makes the whole
    // change.
    world().time().SetTimeScale(targetValue);
}

}  // namespace gf
