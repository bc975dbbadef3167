// The label of a NextLevelBank: shows "$" and the abbreviated amount still missing, counting it
// down over a short time after every payment, and plays an effect when the target is reached.
#pragma once

#include "platform/base/Event.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiText.h"

namespace gf {

class NextLevelBank;

class NextLevelBankViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_bank", &NextLevelBankViewer::_bank);
        f("_costTextField", &NextLevelBankViewer::_costTextField);
        f("_refreshTextDuration", &NextLevelBankViewer::_refreshTextDuration);
        f("_fx", &NextLevelBankViewer::_fx);
    }

    void Start() override;
    void OnDestroy() override;

    // The paid sum the text currently shows (-1 before the first display).
    int ViewedSum() const { return _viewedSum; }

  private:
    // Writes the text for `sum` paid, unless it already shows that.
    void ViewSum(int sum);
    void OnCurrentSumChanged(int sum);
    void OnTargetSumReached();
    platform::Routine RefreshTextCoroutine();

    // Scene configuration.
    NextLevelBank* _bank = nullptr;
    platform::UiText* _costTextField = nullptr;
    float _refreshTextDuration = 0.0f;
    platform::ParticleEffect* _fx = nullptr;

    // State.
    int _currentSum = 0;
    int _viewedSum = -1;
    platform::RoutineHandle _refreshTextCoroutine;
    platform::EventToken _sumChangedToken = 0;
    platform::EventToken _targetReachedToken = 0;
};

}  // namespace gf
