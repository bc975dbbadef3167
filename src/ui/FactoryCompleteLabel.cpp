/*
 * Keeps a label object hidden until a FactoryCompleteEvent arrives on the bus, then activates it.
 */
#include "ui/FactoryCompleteLabel.h"

#include <cassert>

#include "core/EventManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void FactoryCompleteLabel::Awake() {
    assert(_label != nullptr && "the factory-complete label needs its label object");
    // Hidden before the listener is added, so from then on an event can only turn the label on.
    _label->SetActive(false);
    EventManager::AddListener(this, &FactoryCompleteLabel::OnFactoryComplete);
}

void FactoryCompleteLabel::OnDestroy() {
    EventManager::RemoveListener(this, &FactoryCompleteLabel::OnFactoryComplete);
}

void FactoryCompleteLabel::OnFactoryComplete(FactoryCompleteEvent&) {
    _label->SetActive(true);
}

GF_REGISTER_COMPONENT(FactoryCompleteLabel);

}  // namespace gf
