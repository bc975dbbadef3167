// The payoff of buying a machine in its paying zone: when the machine a MachineActivator2 sells
// is created after its price was paid in play, its body pops up from the floor with a springy
// overshoot and a particle burst goes off (the burst moves from the paying spot, which the machine
// hides, to the machine). A machine created by loading a saved game does neither.
// Listens to the activator and the machine; scales the body's transform on game time.
#pragma once

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Routine.h"

namespace platform {
class ParticleEffect;
}

namespace gf {

class Machine;
class MachineActivator2;

class PurchasePayoff : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_activator", &PurchasePayoff::_activator, platform::Required());
        f("_burst", &PurchasePayoff::_burst);
        f("_bounceDuration", &PurchasePayoff::_bounceDuration);
    }

    // The scale of the body over the bounce, for `t` in 0 … 1: from 0 up past 1 and back to 1.
    static float BounceScale(float t);

    void Start() override;
    void OnDestroy() override;

    // A bounce is running.
    bool IsBouncing() const { return IsRunning(_bounce); }
    int BounceCount() const { return _bounceCount; }

  private:
    void OnPaid();
    void OnCreated(Machine& machine);
    platform::Routine Bounce(platform::ObjectId body, platform::Vec3 scale);

    // Scene configuration.
    MachineActivator2* _activator = nullptr;
    platform::ParticleEffect* _burst = nullptr;
    float _bounceDuration = 0.5f;

    // State.
    bool _armed = false;  // paid in play; the next creation is the purchase
    int _bounceCount = 0;
    platform::RoutineHandle _bounce;
    platform::EventToken _paidToken = 0;
    platform::EventToken _createdToken = 0;
};

}  // namespace gf
