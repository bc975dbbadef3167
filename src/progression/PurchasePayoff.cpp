/*
 * Pops a bought machine's body up from zero scale and fires a particle burst. Two events make up
 * one purchase: the activator's paid event arms the component, and the machine's next creation
 * event uses that up and starts the effects. A creation that arrives while unarmed is ignored, so
 * the payment has to be announced first.
 */
#include "progression/PurchasePayoff.h"

#include <algorithm>

#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/Machine.h"
#include "progression/MachineActivator2.h"

namespace gf {

float PurchasePayoff::BounceScale(float t) {
    // An ease-out that overshoots by about a tenth before settling.
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    // Shifts t to run from -1 to 0, so the curve ends on exactly 1: t = 0 gives 1 - 2.70158 +
    // 1.70158 = 0, t = 0.5 gives about 1.09, t = 1 gives 1.
    const float u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

void PurchasePayoff::Start() {
    _paidToken = _activator->TargetSumReachedEvent.Subscribe(this, &PurchasePayoff::OnPaid);
}

void PurchasePayoff::OnDestroy() {
    if (_paidToken != 0)
        _activator->TargetSumReachedEvent.Unsubscribe(_paidToken);
    if (_createdToken != 0 && _activator->SoldMachine() != nullptr)
        _activator->SoldMachine()->CreateMachineEvent.Unsubscribe(_createdToken);
    _paidToken = _createdToken = 0;
}

void PurchasePayoff::OnPaid() {
    Machine* machine = _activator->SoldMachine();
    if (machine == nullptr)
        return;
    _armed = true;
    // Subscribed at the first payment and kept until OnDestroy; the token check stops a second
    // payment from adding a second handler.
    if (_createdToken == 0)
        _createdToken = machine->CreateMachineEvent.Subscribe(this, &PurchasePayoff::OnCreated);
}

void PurchasePayoff::OnCreated(Machine& machine) {
    if (!_armed)
        return;
    _armed = false;
    ++_bounceCount;
    if (_burst != nullptr) {
        // The burst comes with the paying spot, which the machine hides now: it moves to the
        // machine, keeping its place in the world.
        platform::GameObject& burst = _burst->gameObject();
        if (burst.parent() != &machine.gameObject())
            burst.SetParent(&machine.gameObject(), true);
        burst.SetActive(true);
        _burst->Play();
    }
    platform::GameObject* body = machine.Body();
    if (body == nullptr)
        return;
    StopRoutine(_bounce);
    // The routine gets the body's id, not its pointer, because the body may be destroyed between
    // two frames; it looks the object up again on each pass.
    _bounce = StartRoutine(Bounce(body->id(), body->transform().localScale()));
}

platform::Routine PurchasePayoff::Bounce(platform::ObjectId body, platform::Vec3 scale) {
    // The lower bound keeps the division below defined when the configured duration is zero.
    const float duration = std::max(0.01f, _bounceDuration);
    float elapsed = 0.0f;
    while (true) {
        platform::GameObject* object = world().Resolve(body);
        if (object == nullptr)
            co_return;
        // Capped at 1 so that the last pass writes the full scale even when a long frame
        // overshoots the duration.
        const float t = std::min(1.0f, elapsed / duration);
        object->transform().SetLocalScale(scale * std::max(0.0f, BounceScale(t)));
        if (t >= 1.0f)
            co_return;
        co_await platform::Wait::NextFrame();
        elapsed += time().deltaTime();
    }
}

GF_REGISTER_COMPONENT(PurchasePayoff);

}  // namespace gf
