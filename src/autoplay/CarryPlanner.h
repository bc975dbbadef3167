// The automatic player's carrying: which machine's output to fetch from (devices where a shelf or
// an open order has room for them, components where a device machine's board of their colour has
// room), and where to take what the player carries (shelves, the order zone, boards; the waste
// bin for what nothing in the room takes once the pile is full). Reads the game's components.
#pragma once

#include <array>

#include "autoplay/Errand.h"

namespace platform {
class World;
}  // namespace platform

namespace gf {

class ErrandPlanner;
class Player;
class RoomSurvey;

class CarryPlanner {
  public:
    // What the player carries, by colour and by kind.
    struct Load {
        std::array<int, 8> components{};
        std::array<int, 8> devices{};
        int count = 0;
        bool full = false;
    };
    static Load LoadOf(const Player& player);

    // A machine output to fetch from: with `ready`, only outputs holding items now; without, also
    // a working machine's empty output, to wait at. False when the pile is full or nothing is
    // wanted.
    bool PlanFetch(platform::World& world, const RoomSurvey& survey, const ErrandPlanner& planner,
                   const Load& load, bool ready, Errand& out) const;
    // Where to take the devices (`devices`) or the components (else) the player carries, or the
    // waste bin.
    bool PlanDrops(platform::World& world, const RoomSurvey& survey, const ErrandPlanner& planner,
                   const Load& load, bool devices, Errand& out) const;
};

}  // namespace gf
