// The bank's model: plays its "Add" animation on every change of the NextLevelBank's paid sum,
// the change made when the saved sum loads included.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"

namespace gf {

class NextLevelBank;

class BigBankModelAnimationController : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_bank", &BigBankModelAnimationController::_bank, platform::Required());
    }

    static constexpr const char* AnimatorAddTriggerKey = "Add";

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnCurrentSumChanged(int sum);

    NextLevelBank* _bank = nullptr;
    platform::Animator* _animator = nullptr;
    platform::EventToken _sumChangedToken = 0;
};

}  // namespace gf
