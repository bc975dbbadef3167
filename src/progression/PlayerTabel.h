// The player board: a station tied to a Machine of its own, bought like any other machine. It
// hires nobody; a purchase during play shows the board's camera for a moment, a machine restored
// at level start does not. It listens to its machine before the machine restores itself
// (ExecutionOrder), so that a restore is told apart from a purchase.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
}

namespace gf {

class Machine;

class PlayerTabel : public platform::Component {
  public:
    // Before the machines' start-up, in which a saved machine announces its creation.
    static constexpr int ExecutionOrder = -10;
    // The camera view waits for this long after the board's first frame, and for this long after
    // the machine's creation.
    static constexpr float ViewAllowedAfter = 5.0f;
    static constexpr float ViewDelay = 3.0f;

    template <class F>
    static void Fields(F& f) {
        f("_machine", &PlayerTabel::_machine, platform::Required());
        f("_cameraObject", &PlayerTabel::_cameraObject);
        f("_initViewDuration", &PlayerTabel::_initViewDuration);
    }

    void Start() override;
    // A board hidden during its camera view leaves its camera off.
    void OnDisable() override;
    void OnDestroy() override;

    // The camera view is playing.
    bool IsViewing() const { return IsRunning(_viewRoutine); }

  private:
    void OnMachineCreated(Machine& machine);
    platform::Routine InitCoroutine();
    platform::Routine CreateCoroutine(float delay);
    platform::Routine InitViewCoroutine();

    // Scene configuration.
    platform::Ref<Machine> _machine;
    platform::GameObject* _cameraObject = nullptr;
    float _initViewDuration = 2.0f;

    // State.
    bool _flag1 = false;  // the first seconds of the run are over: a creation now is a purchase
    platform::EventToken _machineToken = 0;
    platform::RoutineHandle _initRoutine;
    platform::RoutineHandle _createRoutine;
    platform::RoutineHandle _viewRoutine;
};

}  // namespace gf
