/*
 * Keeps a sign object active exactly while its machine reports that it is not working, by
 * re-reading the machine on each status event.
 */
#include "progression/StopWorkingIndicator.h"

#include <cassert>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"

namespace gf {

void StopWorkingIndicator::Awake() {
    _machine = _machineObject->GetComponent<Machine>();
    assert(_machine != nullptr && "a stop sign stands over a machine");
    // The subscription redraws only on an event, so the state at start-up is drawn here.
    Show();
    _workToken = _machine->WorkStatusChangedEvent.Subscribe([this](Machine&) { Show(); });
}

void StopWorkingIndicator::OnDestroy() {
    if (_workToken != 0)
        _machine->WorkStatusChangedEvent.Unsubscribe(_workToken);
    _workToken = 0;
}

void StopWorkingIndicator::Show() {
    _indicator->SetActive(!_machine->IsWork());
}

GF_REGISTER_COMPONENT(StopWorkingIndicator);

}  // namespace gf
