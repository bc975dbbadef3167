/*
 * Ties a button's place in the world's UiSystem to its being enabled, and numbers buttons as they
 * are constructed.
 */
#include "platform/ui/UiButton.h"

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Starts at 1, so no button keeps the member's default of 0.
std::uint64_t nextSerial = 1;

}  // namespace

UiButton::UiButton() : serial_(nextSerial++) {}

UiRect* UiButton::rect() const {
    return gameObject().GetComponent<UiRect>();
}

void UiButton::OnEnable() {
    world().ui().Register(*this);
}

void UiButton::OnDisable() {
    world().ui().Unregister(*this);
}

GF_REGISTER_COMPONENT(UiButton);

}  // namespace platform
