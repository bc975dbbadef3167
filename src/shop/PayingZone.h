// What the paying zones share: recognising the player's body among the bodies in a zone, sizing a
// payment, and the flight of the money note that pictures a payment (a MoneyFactory note of value
// 0 from above the player to the zone's take point, destroyed on landing).
#pragma once

#include "platform/scene/Curve.h"
#include "platform/scene/Routine.h"

namespace platform {
class Collider;
class Component;
class GameObject;
class Transform;
}  // namespace platform

namespace gf {

class Player;

class PayingZone {
  public:
    PayingZone() = delete;

    // The player a body in a zone stands for, or nullptr.
    static Player* PlayerOf(platform::Collider& other);

    // ceil(price ÷ parts), cut into 0 … coins, then into 0 … price − paid.
    static int PaymentSize(int price, int paid, int coins, int parts);

    // The note's flight. Sets *cooldownTimer to `cooldown` before its first wait (none when no
    // note could be made).
    struct Flight {
        platform::Transform* from = nullptr;
        platform::GameObject* takePoint = nullptr;
        float* cooldownTimer = nullptr;
        float cooldown = 0.0f;
        float duration = 0.0f;
        float height = 0.0f;
        const platform::Curve* curve = nullptr;
    };
    static platform::Routine FlyNote(const platform::Component& zone, Flight flight);
};

}  // namespace gf
