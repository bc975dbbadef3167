/*
 * Registers the component with the world's UiSystem while it is enabled.
 */
#include "platform/ui/UiShield.h"

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// Looked up on each call, so no pointer to the rectangle is kept here.
const UiRect* UiShield::rect() const {
    return gameObject().GetComponent<UiRect>();
}

void UiShield::OnEnable() {
    world().ui().AddShield(*this);
}

void UiShield::OnDisable() {
    world().ui().RemoveShield(*this);
}

GF_REGISTER_COMPONENT(UiShield);

}  // namespace platform
