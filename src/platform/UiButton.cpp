/*
 * Numbers buttons as they are built and keeps each one registered with its world's UI system from
 * OnEnable until OnDisable.
 */
#include "platform/UiButton.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"
#include "platform/World.h"

namespace platform {
namespace {

std::uint64_t nextSerial = 1;

}  // namespace

// The post-increment gives the first button 1 and the next 2.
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
