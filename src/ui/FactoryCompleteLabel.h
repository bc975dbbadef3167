// Shows its label object once the factory is complete (FactoryCompleteEvent, sent by the game
// controller when the last room's bank is full); the label stays up for the rest of the launch.
#pragma once

#include "core/GameEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

class FactoryCompleteLabel : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_label", &FactoryCompleteLabel::_label, platform::Required());
    }

    // Hides the label and starts listening.
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnFactoryComplete(FactoryCompleteEvent& evt);

    platform::GameObject* _label = nullptr;
};

}  // namespace gf
