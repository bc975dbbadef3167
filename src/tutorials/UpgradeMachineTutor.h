// Shows the first upgrade once the player can pay for it: from 100 coins on, a screen-edge arrow
// points at the upgrade zone and a highlight shows there until the watched upgrade level changes;
// then it closes the upgrade popup, creates its end machine and removes itself. The upgrade level
// being above 0 is how it remembers that it is over. Reads the coins from GameVariables.
#pragma once

#include <string>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "tutorials/ITutor.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace gf {

class BorderArrow;
class Machine;
class Popup;
class SaveableVariable;

class UpgradeMachineTutor : public platform::Component, public ITutor {
  public:
    static constexpr const char* IsActiveAnimatorKey = "IsActive";
    static constexpr int CoinsToStart = 100;
    static constexpr float HighlightLifeTime = 1.0f;
    static constexpr float LifeTime = 10.0f;

    template <class F>
    static void Fields(F& f) {
        f("_arrowTargetPoint", &UpgradeMachineTutor::_arrowTargetPoint, platform::Required());
        f("_saveableVariable", &UpgradeMachineTutor::_saveableVariable, platform::Required());
        f("_animator", &UpgradeMachineTutor::_animator);
        f("_tutorEndMachine", &UpgradeMachineTutor::_tutorEndMachine);
        f("_popup", &UpgradeMachineTutor::_popup);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsWaiting() const { return _isWait; }
    bool IsTutorActive() const { return _isTutorActive; }
    // "waiting", "active" or "done".
    std::string State() const override;
    BorderArrow* Arrow() const;

  private:
    void StartTutor();
    void OnVariableChanged(int value);
    void StopTutor();
    void DestroyTutor();
    platform::Routine DestroyRoutine();

    // Scene configuration.
    platform::GameObject* _arrowTargetPoint = nullptr;
    SaveableVariable* _saveableVariable = nullptr;
    platform::Animator* _animator = nullptr;  // the highlight
    Machine* _tutorEndMachine = nullptr;
    Popup* _popup = nullptr;

    // State.
    platform::Ref<BorderArrow> _arrow;
    bool _isTutorActive = false;
    bool _isWait = false;
    bool _isDone = false;
    platform::EventToken _variableToken = 0;
    platform::RoutineHandle _destroyRoutine;
};

}  // namespace gf
