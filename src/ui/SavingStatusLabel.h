// Shows its label object while the player's progress is not being saved (a full or missing disk):
// listens to SavingStatusEvent from GameVariables, and hides the label again once saving works.
#pragma once

#include "core/GameEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

class SavingStatusLabel : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_label", &SavingStatusLabel::_label, platform::Required());
    }

    // Shows the label if saving has failed already, hides it otherwise, and starts listening.
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnSavingStatus(SavingStatusEvent& evt);

    platform::GameObject* _label = nullptr;
};

}  // namespace gf
