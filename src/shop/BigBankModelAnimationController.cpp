/*
 * Turns each change of the bank's sum into an animator trigger on the object that holds this
 * component. The new sum itself is not used.
 */
#include "shop/BigBankModelAnimationController.h"

#include <cassert>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "shop/NextLevelBank.h"

namespace gf {

void BigBankModelAnimationController::Awake() {
    _animator = gameObject().GetComponent<platform::Animator>();
    assert(_animator != nullptr && _bank != nullptr &&
           "the bank model needs an animator and a bank");
    // Done in Awake rather than Start, so that a sum change made in a later start-up step also
    // reaches the handler.
    _sumChangedToken = _bank->CurrentSumChangedEvent.Subscribe(
        this, &BigBankModelAnimationController::OnCurrentSumChanged);
}

void BigBankModelAnimationController::OnDestroy() {
    if (_bank != nullptr && _sumChangedToken != 0)
        _bank->CurrentSumChangedEvent.Unsubscribe(_sumChangedToken);
    _sumChangedToken = 0;
}

void BigBankModelAnimationController::OnCurrentSumChanged(int /*sum*/) {
    _animator->SetTrigger(AnimatorAddTriggerKey);
}

GF_REGISTER_COMPONENT(BigBankModelAnimationController);

}  // namespace gf
