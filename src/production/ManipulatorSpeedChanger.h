// Drives a device machine's arm animation at production speed: one cycle per cooldown while the
// PrintMachine works, still while it waits.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class Animator;
}  // namespace platform

namespace gf {

class PrintMachine;

class ManipulatorSpeedChanger : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &ManipulatorSpeedChanger::_machine, platform::Required());
        f("_animator", &ManipulatorSpeedChanger::_animator, platform::Required());
    }

    // The arm's animation parameter.
    static constexpr const char* Speed = "Speed";

    void Update() override;

    float AnimSpeed() const { return _animSpeed; }

  private:
    PrintMachine* _machine = nullptr;
    platform::Animator* _animator = nullptr;

    float _animSpeed = 0.0f;
};

}  // namespace gf
