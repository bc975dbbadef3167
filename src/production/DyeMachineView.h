// The moving picture of a component machine: a conveyor of containers that fill and advance in
// step with the machine's production timer, a paint tank in the machine's colour and a mixer
// animation that runs while the machine works. Listens to the DyeMachine's colour and work status.
#pragma once

#include <vector>

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
}  // namespace platform

namespace gf {

class ColorizeModel;
class DyeMachine;
class DyeModel;
class Machine;

class DyeMachineView : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &DyeMachineView::_machine, platform::Required());
        f("_mixerAnimator", &DyeMachineView::_mixerAnimator, platform::Required());
        f("_paintModel", &DyeMachineView::_paintModel, platform::Required());
        f("_dyes", &DyeMachineView::_dyes, platform::Required() | platform::NonEmpty());
    }

    // The mixer's animation parameter.
    static constexpr const char* IsWork = "IsWork";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnChangeColor(ColorType color);
    void OnWorkStatusChanged(Machine& machine);

    // Scene configuration.
    DyeMachine* _machine = nullptr;
    platform::Animator* _mixerAnimator = nullptr;
    ColorizeModel* _paintModel = nullptr;
    // The containers on the conveyor, in conveyor order; the last one waits hidden.
    std::vector<DyeModel*> _dyes;

    // State.
    std::vector<platform::Vec3> _dyesPositions;
    bool _isWork = false;
    platform::EventToken _colorToken = 0;
    platform::EventToken _workStatusToken = 0;
};

}  // namespace gf
