// Shows an object (an upgrade hint, say) from the moment its Machine is created until every one of
// its saved levels (SaveableVariable) is at its maximum; without a machine, from the start. Listens
// to the machine's creation and to the levels' changes; the object starts hidden in the level.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class Machine;
class SaveableVariable;

class ByMachineStatusActivator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &ByMachineStatusActivator::_machine);
        f("_activatedObject", &ByMachineStatusActivator::_activatedObject, platform::Required());
        f("_saveableVariables", &ByMachineStatusActivator::_saveableVariables);
    }

    void Start() override;
    void OnDestroy() override;

    bool IsActive() const { return _isActive; }

  private:
    bool IsAllVariablesAtMax() const;
    bool IsWaitingForMachine() const;
    void Refresh();

    // Scene configuration.
    Machine* _machine = nullptr;
    platform::GameObject* _activatedObject = nullptr;
    std::vector<SaveableVariable*> _saveableVariables;

    // State.
    bool _isActive = false;
    platform::EventToken _machineToken = 0;
    std::vector<platform::EventToken> _variableTokens;
};

}  // namespace gf
