/*
 * Works out how much one payment takes and animates the note that pictures it. The two are
 * independent. PaymentSize is pure arithmetic, while FlyNote changes no sum and writes only to the
 * note and the caller's cooldown timer.
 */
#include "shop/PayingZone.h"

#include <algorithm>
#include <cmath>

#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "shop/Money.h"
#include "shop/MoneyFactory.h"

namespace gf {

Player* PayingZone::PlayerOf(platform::Collider& other) {
    return other.GetComponentOnBody<Player>();
}

// Rounding up lets whole steps cover the price: 100 in 30 parts gives steps of 4, so 25 payments
// suffice. With 98 paid the step is cut to 2, with 1 coin to 1. `parts` must not be 0.
int PayingZone::PaymentSize(int price, int paid, int coins, int parts) {
    const int step = static_cast<int>(std::ceil(static_cast<double>(price) / parts));
    const int affordable = std::clamp(step, 0, std::max(0, coins));
    return std::clamp(affordable, 0, std::max(0, price - paid));
}

// `flight` is copied into the routine, but what it points to is not: takePoint and curve are read
// on each frame, so they must outlive the flight, as must `zone`.
platform::Routine PayingZone::FlyNote(const platform::Component& zone, Flight flight) {
    MoneyFactory* factory = MoneyFactory::Instance();
    if (factory == nullptr)
        co_return;
    const platform::Transform& from = *flight.from;
    Money* note =
        factory->Create(0, from.position() + platform::Vec3(0.0f, 1.0f, 0.0f), from.rotation());
    if (note == nullptr)
        co_return;
    *flight.cooldownTimer = flight.cooldown;

    // The note lands even when the flight is cut short (the zone hidden on the way); a note that
    // went with a replaced factory is already gone.
    struct Landing {
        platform::World& world;
        platform::Ref<Money> note;
        ~Landing() {
            if (Money* landed = world.Resolve(note))
                landed->Destroy();
        }
    } landing{zone.world(), note};

    const platform::Vec3 start = note->transform().position();
    float elapsed = 0.0f;
    while (elapsed < flight.duration) {
        elapsed += zone.time().deltaTime();
        Money* flying = landing.world.Resolve(landing.note);
        if (flying == nullptr)
            co_return;
        // Can pass 1 on the last frame: 0.52 s of 0.5 s gives 1.04. The path is capped at 1, the
        // curve gets the raw value.
        const float p = elapsed / flight.duration;
        const platform::Vec3 target = flight.takePoint->transform().position();
        flying->transform().SetPosition(
            start + (target - start) * std::min(p, 1.0f) +
            platform::Vec3(0.0f, flight.height * flight.curve->Evaluate(p), 0.0f));
        co_await platform::Wait::NextFrame();
    }
}

}  // namespace gf
