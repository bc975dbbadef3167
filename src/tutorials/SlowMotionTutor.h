// The base of the tutorials that show a popup and slow the whole game down while they are on
// (MoveTutor, CollectComponentTutor): starting opens the popup and eases the global time scale
// down to the tutorial's scale over 0.1 s; finishing closes it and eases the scale back to 1 over
// 0.7 s from wherever it stood. The easing runs on unscaled time. A start asked for before the
// level run is on (the start popup still up) waits for GameStartEvent. A finished tutorial is
// saved as done under a key made from its object's name and never starts again, also after a
// relaunch.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "tutorials/ITutor.h"

namespace gf {

struct GameStartEvent;
class Popup;

class SlowMotionTutor : public platform::Component, public ITutor {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_tutorPopup", &SlowMotionTutor::_tutorPopup);
        f("_timeScale", &SlowMotionTutor::_timeScale, platform::Range(0.0, 1.0));
    }

    static constexpr float StartChangeDuration = 0.1f;
    static constexpr float FinishChangeDuration = 0.7f;
    // Done tutorials are saved under this, followed by the object's name.
    static constexpr const char* SaveKeyStart = "_Tutor-";

    void Awake() override;
    // Reads whether the tutorial was done in an earlier run.
    void Start() override;
    void OnDestroy() override;
    // A tutorial hidden or removed while it holds the game slowed gives the normal speed back and
    // closes its popup.
    void OnDisable() override;
    void CollectSaveKeys(std::vector<std::string>& keys) const override;

    // "idle", "waiting" (for the level run), "started" or "done".
    std::string State() const override;

    bool IsStarted() const { return _isStarted; }
    // Asked to start before the level run began; starts with it.
    bool IsWaitingForRun() const { return _isPending; }
    // Finished at some point, in this run or an earlier one.
    bool IsDone() const { return _isDone; }
    // The time-scale change is still easing.
    bool IsChangingTimeScale() const { return IsRunning(_changeTimeScaleCoroutine); }

  protected:
    // Opens the popup and slows the game down; false (and nothing done) when already started or
    // done, or while the level run has not begun (then it starts with the run).
    bool BeginTutor();
    // Closes the popup, eases the game back to full speed and saves the tutorial as done; false
    // when not started (a start waiting for the run is called off).
    bool EndTutor();
    // Whether progress saved by others shows the tutorial is over already.
    virtual bool IsDoneByProgress() const { return false; }

  private:
    std::string SaveKey() const;
    void LoadDone();
    void OnGameStart(GameStartEvent& evt);
    void ChangeTimeScale(float targetValue, float changeDuration);
    platform::Routine ChangeTimeScaleCoroutine(float targetValue, float changeDuration);

    // Scene configuration.
    Popup* _tutorPopup = nullptr;
    float _timeScale = 0.2f;

    // State.
    bool _isStarted = false;
    bool _isDone = false;
    bool _isLoaded = false;
    bool _isPending = false;
    platform::RoutineHandle _changeTimeScaleCoroutine;
};

}  // namespace gf
