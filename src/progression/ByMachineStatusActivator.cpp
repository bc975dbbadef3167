/*
 * Refresh works out the object's visibility anew from the machine and the saved levels, and both
 * kinds of event lead to it, so their order doesn't matter. Start subscribes first, then refreshes
 * once for the state already reached.
 */
#include "progression/ByMachineStatusActivator.h"

#include "core/SaveableVariable.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"

namespace gf {

void ByMachineStatusActivator::Start() {
    if (_machine != nullptr)
        _machineToken = _machine->CreateMachineEvent.Subscribe([this](Machine&) { Refresh(); });
    _variableTokens.reserve(_saveableVariables.size());
    for (SaveableVariable* variable : _saveableVariables)
        _variableTokens.push_back(
            variable->ValueChangedEvent.Subscribe([this](int) { Refresh(); }));
    Refresh();
}

void ByMachineStatusActivator::OnDestroy() {
    if (_machine != nullptr && _machineToken != 0)
        _machine->CreateMachineEvent.Unsubscribe(_machineToken);
    _machineToken = 0;
    // Tokens were stored in list order, so index i pairs a token with its variable; the list must
    // not change after Start.
    for (std::size_t i = 0; i < _variableTokens.size(); ++i)
        _saveableVariables[i]->ValueChangedEvent.Unsubscribe(_variableTokens[i]);
    _variableTokens.clear();
}

bool ByMachineStatusActivator::IsAllVariablesAtMax() const {
    // An empty list counts as all at maximum, so Refresh then keeps the object hidden.
    for (const SaveableVariable* variable : _saveableVariables) {
        if (variable->Value() != variable->MaxValue())
            return false;
    }
    return true;
}

bool ByMachineStatusActivator::IsWaitingForMachine() const {
    return _machine != nullptr && !_machine->IsCreated();
}

void ByMachineStatusActivator::Refresh() {
    if (IsAllVariablesAtMax()) {
        if (_isActive)
            _activatedObject->SetActive(false);
        _isActive = false;
        return;
    }
    const bool show = !IsWaitingForMachine();
    // _isActive has to mirror the object's real state: it begins false, so an object left visible
    // in the level would not be hidden here.
    if (show == _isActive)
        return;
    _isActive = show;
    _activatedObject->SetActive(show);
}

GF_REGISTER_COMPONENT(ByMachineStatusActivator);

}  // namespace gf
