// The stop sign over a machine: shown exactly while its Machine is not working (an empty board, a
// full output, no order open). Follows the machine's WorkStatusChangedEvent.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class Machine;

class StopWorkingIndicator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machineObject", &StopWorkingIndicator::_machineObject, platform::Required());
        f("_indicator", &StopWorkingIndicator::_indicator, platform::Required());
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    void Show();

    // Scene configuration.
    platform::GameObject* _machineObject = nullptr;
    platform::GameObject* _indicator = nullptr;

    // State.
    Machine* _machine = nullptr;
    platform::EventToken _workToken = 0;
};

}  // namespace gf
