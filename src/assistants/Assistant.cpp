/*
 * Runs what the assistants share: it starts the work routine, gives it walks and stands to await,
 * and turns two saved levels into walking speed and pile capacity through per-level tables. Awake
 * has to find the mover before a level is applied or a walk begins, since both use the pointer
 * unchecked. Levels and print machines are resolved through the world at each use, and those that
 * no longer resolve are skipped.
 */
#include "assistants/Assistant.h"

#include <algorithm>
#include <cassert>

#include "core/SaveableVariable.h"
#include "items/AgentMover.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"
#include "production/PrintMachine.h"

namespace gf {

namespace {

// The entry for `level`; levels past the end of a short table use its last entry.
template <class T>
const T* EntryFor(const std::vector<T>& table, int level) {
    // Null makes the callers keep the present speed or capacity; it also keeps `last` from
    // becoming -1 below.
    if (table.empty())
        return nullptr;
    const auto last = static_cast<int>(table.size()) - 1;
    // With three entries `last` is 2, so level 5 reads entry 2 and level -1 reads entry 0.
    return &table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

void Assistant::Awake() {
    _mover = gameObject().GetComponent<AgentMover>();
    assert(_mover != nullptr && "an assistant walks through the AgentMover of its own object");
}

void Assistant::Start() {
    _state = AssistantState::WAIT;
    _work = StartRoutine(WorkCoroutine());
}

void Assistant::OnDestroy() {
    StopListening();
}

void Assistant::SetVariables(SaveableVariable& speed, SaveableVariable& power) {
    // Must come before the references and tokens are overwritten, or the former levels would go on
    // calling this assistant.
    StopListening();
    _speedLevel = &speed;
    _powerLevel = &power;
    speed.Initialize();
    ApplySpeedLevel(speed.Value());
    _speedToken = speed.ValueChangedEvent.Subscribe(this, &Assistant::ApplySpeedLevel);
    power.Initialize();
    ApplyPowerLevel(power.Value());
    _powerToken = power.ValueChangedEvent.Subscribe(this, &Assistant::ApplyPowerLevel);
}

void Assistant::StopListening() {
    // The levels may have gone first (the whole room unloads at once).
    if (SaveableVariable* speed = world().Resolve(_speedLevel); speed != nullptr)
        speed->ValueChangedEvent.Unsubscribe(_speedToken);
    if (SaveableVariable* power = world().Resolve(_powerLevel); power != nullptr)
        power->ValueChangedEvent.Unsubscribe(_powerToken);
    _speedToken = 0;
    _powerToken = 0;
}

void Assistant::ApplySpeedLevel(int level) {
    if (const float* speed = EntryFor(_speedByLevelValues, level))
        _mover->SetMaxSpeed(*speed);
}

void Assistant::ApplyPowerLevel(int level) {
    // Items beyond a lower capacity stay on the pile.
    if (const int* capacity = EntryFor(_powerByLevelValues, level))
        itemsStack->SetStackSize(*capacity);
}

float Assistant::StartDelay() {
    // Raising the upper bound to the lower keeps the range ordered: a minimum of 2 with a maximum
    // of 1 draws from 2 to 2.
    return random().Range(_minStartDelay, std::max(_minStartDelay, _maxStartDelay));
}

platform::detail::ConditionWait Assistant::WalkTo(const platform::Vec3& point) {
    _state = AssistantState::MOVE;
    // WalkEnded measures from this one field, so a routine has to await one walk before starting
    // the next.
    _walkStart = time().time();
    _mover->MoveToPos(point);
    return platform::Wait::Until([this] { return WalkEnded(); });
}

platform::detail::TimedWait Assistant::StandStill() {
    _state = AssistantState::WAIT;
    return platform::Wait::Seconds(_waitTime);
}

bool Assistant::WalkEnded() const {
    // With a minimum of 1 second, an agent that arrives after 0.4 goes on at 1, and one that
    // arrives after 3 goes on at 3.
    return time().time() - _walkStart >= static_cast<double>(_minMoveTime) && _mover->IsMoveEnd();
}

bool Assistant::HasItems() const {
    return !itemsStack->IsEmpty();
}

void Assistant::SetPrintMachines(std::vector<platform::Ref<PrintMachine>> machines) {
    _printMachines = std::move(machines);
    _builtPrinters.reserve(_printMachines.size());
}

PrintMachine* Assistant::SelectPrintMachine() {
    // Refilled on every call, because the raw pointers are good only for this pick; clear() keeps
    // the reserved capacity.
    _builtPrinters.clear();
    for (const platform::Ref<PrintMachine>& ref : _printMachines) {
        PrintMachine* machine = world().Resolve(ref);
        if (machine != nullptr && machine->IsCreated())
            _builtPrinters.push_back(machine);
    }
    if (_builtPrinters.empty())
        return nullptr;
    // The index is used unchecked, so this relies on Range leaving out its upper bound: three
    // built machines give 0 to 2.
    const int pick = random().Range(0, static_cast<int>(_builtPrinters.size()));
    return _builtPrinters[static_cast<std::size_t>(pick)];
}

}  // namespace gf
