/*
 * Feeds the animator by two routes: speed is polled from the mover in Update, while the empty flag
 * is pushed by the stack's event. Start and later enables lead to Listen, disable and destroy to
 * StopListening, and _changeToken tells whether a subscription is held.
 */
#include "items/ItemMoverAnimationController.h"

#include "items/AgentMover.h"
#include "items/ItemsStack.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void ItemMoverAnimationController::SetSpeed(float speed) {
    if (_animator != nullptr)
        _animator->SetFloat(AnimatorSpeed, speed * SpeedFactor);
}

void ItemMoverAnimationController::Awake() {
    _animator = gameObject().GetComponent<platform::Animator>();
}

void ItemMoverAnimationController::OnEnable() {
    // The first subscription waits for Start; later enables catch up with what they missed.
    if (_started)
        Listen();
}

void ItemMoverAnimationController::Start() {
    _started = true;
    Listen();
}

void ItemMoverAnimationController::Update() {
    if (_mover != nullptr)
        SetSpeed(glm::length(_mover->CurrentVelocity()));
}

void ItemMoverAnimationController::OnDisable() {
    StopListening();
}

void ItemMoverAnimationController::OnDestroy() {
    StopListening();
}

void ItemMoverAnimationController::Listen() {
    // A nonzero token means already subscribed, so a repeated call cannot register the handler
    // twice.
    if (itemsStack == nullptr || _changeToken != 0)
        return;
    _changeToken = itemsStack->ChangeItemsCountEvent.Subscribe(
        this, &ItemMoverAnimationController::OnChangeItemsCount);
    // Unset parameters read as false, which would show loaded hands on an empty carrier.
    OnChangeItemsCount();
}

// itemsStack must still be the stack Listen subscribed to, because the token goes to whichever one
// the field names now. Clearing the token lets a later enable subscribe again and makes a second
// call do nothing.
void ItemMoverAnimationController::StopListening() {
    if (itemsStack != nullptr && _changeToken != 0)
        itemsStack->ChangeItemsCountEvent.Unsubscribe(_changeToken);
    _changeToken = 0;
}

void ItemMoverAnimationController::OnChangeItemsCount() {
    if (_animator != nullptr)
        _animator->SetBool(AnimatorStackIsEmpty, itemsStack->IsEmpty());
}

GF_REGISTER_COMPONENT(ItemMoverAnimationController);

}  // namespace gf
