/*
 * Keeps the assistant's bye time matched to a saved speed level, looked up at start and again on
 * each level change.
 */
#include "shop/CashAssistant.h"

#include "core/SaveableVariable.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void CashAssistant::Start() {
    _speedLevel->Initialize();
    OnSpeedLevelChanged(_speedLevel->Value());
    _speedLevelToken =
        _speedLevel->ValueChangedEvent.Subscribe(this, &CashAssistant::OnSpeedLevelChanged);
}

void CashAssistant::OnDestroy() {
    if (_speedLevelToken != 0)
        _speedLevel->ValueChangedEvent.Unsubscribe(_speedLevelToken);
    _speedLevelToken = 0;
}

void CashAssistant::OnSpeedLevelChanged(int level) {
    // The level is used directly as the index, so level 0 takes the first entry; at() throws for a
    // level without one.
    _byeTime = _byeTimeByLevelValues.at(static_cast<std::size_t>(level));
}

GF_REGISTER_COMPONENT(CashAssistant);

}  // namespace gf
