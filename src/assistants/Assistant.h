// What the production and the shop assistant share: a hired worker that carries an ItemsStack on
// its back and walks on the navigation mesh through the AgentMover of its own object, as an agent
// of the same crowd as the customers and the player. Towards the zones it is a carrier like the
// player (IItemCollector), so every transfer zone and the waste basket serve it unchanged. Its
// walking speed and its pile's capacity follow two saved levels shared by all assistants of a
// staff board (StaffTabel), which binds it to them with SetVariables right after hiring it.
//
// The work cycle itself is the routine of each kind; this class gives it the stops' vocabulary:
// a stand of `_waitTime` and a walk that counts at least `_minMoveTime`.
#pragma once

#include <vector>

#include "items/StackCollector.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
}

namespace gf {

class AgentMover;
class ItemsStack;
class PrintMachine;
class SaveableVariable;

// What an assistant is doing: standing out a wait, or walking to a stop.
enum class AssistantState { WAIT = 0, MOVE = 1 };

class Assistant : public platform::Component, public StackCollector {
  public:
    Assistant() : StackCollector(false, false) {}

    template <class F>
    static void Fields(F& f) {
        f("itemsStack", &Assistant::itemsStack, platform::Required());
        f("_waitTime", &Assistant::_waitTime);
        f("_minMoveTime", &Assistant::_minMoveTime);
        f("_dyeCollecting", &Assistant::_dyeCollecting);
        f("_clothesCollecting", &Assistant::_clothesCollecting);
        f("_minStartDelay", &Assistant::_minStartDelay);
        f("_maxStartDelay", &Assistant::_maxStartDelay);
        f("_speedByLevelValues", &Assistant::_speedByLevelValues);
        f("_powerByLevelValues", &Assistant::_powerByLevelValues);
        f("_basketPosition", &Assistant::_basketPosition);
        f("_printMachines", &Assistant::_printMachines);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Binds the walking speed and the pile's capacity to the shared levels, now and on every
    // later change (also in the middle of a walk).
    void SetVariables(SaveableVariable& speed, SaveableVariable& power);

    // Where leftovers are thrown away (the waste zone's middle).
    platform::GameObject* BasketPosition() const { return _basketPosition; }
    // The device machines a cycle starts from.
    const std::vector<platform::Ref<PrintMachine>>& PrintMachines() const { return _printMachines; }
    void SetPrintMachines(std::vector<platform::Ref<PrintMachine>> machines);
    void SetBasketPosition(platform::GameObject* basket) { _basketPosition = basket; }

    AssistantState State() const { return _state; }
    AgentMover* Mover() const { return _mover; }
    // "production" or "shop", for the run report.
    virtual const char* Kind() const = 0;

  protected:
    // The kind's work cycle, started on the assistant's first frame.
    virtual platform::Routine WorkCoroutine() = 0;

    // The random wait before the first cycle, so that assistants hired together do not move in
    // step.
    float StartDelay();
    // Awaited: sets off to `point` and returns once the walk has lasted `_minMoveTime` and the
    // agent has arrived (a point already reached still takes the whole minimum).
    platform::detail::ConditionWait WalkTo(const platform::Vec3& point);
    // Awaited: stands `_waitTime` where it is, while the zone there works on the pile (also the
    // pause before a cycle sets off).
    platform::detail::TimedWait StandStill();
    bool HasItems() const;
    // A built device machine drawn uniformly, or none while none is built.
    PrintMachine* SelectPrintMachine();

  private:
    bool WalkEnded() const;
    void ApplySpeedLevel(int level);
    void ApplyPowerLevel(int level);
    void StopListening();

    float _waitTime = 1.0f;
    float _minMoveTime = 1.0f;
    float _minStartDelay = 0.0f;
    float _maxStartDelay = 1.0f;
    std::vector<float> _speedByLevelValues;  // walking speed by speed level
    std::vector<int> _powerByLevelValues;    // pile capacity by power level
    platform::GameObject* _basketPosition = nullptr;
    std::vector<platform::Ref<PrintMachine>> _printMachines;
    std::vector<PrintMachine*> _builtPrinters;  // scratch of SelectPrintMachine

    platform::Ref<SaveableVariable> _speedLevel;
    platform::Ref<SaveableVariable> _powerLevel;
    platform::EventToken _speedToken = 0;
    platform::EventToken _powerToken = 0;
    AgentMover* _mover = nullptr;
    AssistantState _state = AssistantState::WAIT;
    double _walkStart = 0.0;  // game time the current walk set off
    platform::RoutineHandle _work;
};

}  // namespace gf
