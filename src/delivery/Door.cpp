/*
 * Holds the open flag and passes each SetIsOpen on to the animator and the leaf, either of which
 * may be absent; Awake looks up the animator before Start applies the default state.
 */
#include "delivery/Door.h"

#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void Door::Awake() {
    _animator = gameObject().GetComponent<platform::Animator>();
}

void Door::Start() {
    SetIsOpen(_defaultOpenState);
}

void Door::SetIsOpen(bool value) {
    _isOpen = value;
    if (_animator != nullptr)
        _animator->SetBool(IsOpenAnimatorKey, value);
    if (_leaf != nullptr)
        _leaf->SetActive(!value);
}

GF_REGISTER_COMPONENT(Door);

}  // namespace gf
