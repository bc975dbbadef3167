// One thing the automatic player sets out to do: where to walk and stand, what (if anything) to
// press once there, and when to move on. ErrandPlanner fills it in; AutoPlayer carries it out.
#pragma once

#include "platform/scene/ObjectId.h"

namespace gf {

enum class ErrandKind {
    None,
    PressButton,  // a popup's button: pressed where the player stands
    CollectPile,  // walk into a money pile on the floor
    PayMachine,   // stand in a machine's paying zone
    TapStation,   // walk up to a tap-to-buy station and tap it
    PayBank,      // stand in the next-level bank's paying zone
    TakeMoney,    // stand in a desk's take-money zone
    ServeDesk,    // stand in a desk's worker zone while customers queue
    LoadOutput,   // stand in a machine's output zone while the pile fills
    DropAtBoard,  // hand components to a device machine's input board
    DropAtShelf,  // put devices on a shelf
    DropAtOrder,  // hand devices to the delivery machine's order zone
    DropAtBin,    // throw away what nothing takes
    Upgrade,      // stand in an upgrade zone and press the rows worth buying
};

// The name of a kind, for the log.
inline const char* ErrandName(ErrandKind kind) {
    switch (kind) {
        case ErrandKind::None:
            return "none";
        case ErrandKind::PressButton:
            return "press";
        case ErrandKind::CollectPile:
            return "collect";
        case ErrandKind::PayMachine:
            return "buy";
        case ErrandKind::TapStation:
            return "tap";
        case ErrandKind::PayBank:
            return "bank";
        case ErrandKind::TakeMoney:
            return "take-money";
        case ErrandKind::ServeDesk:
            return "serve";
        case ErrandKind::LoadOutput:
            return "load";
        case ErrandKind::DropAtBoard:
            return "board";
        case ErrandKind::DropAtShelf:
            return "shelf";
        case ErrandKind::DropAtOrder:
            return "order";
        case ErrandKind::DropAtBin:
            return "bin";
        case ErrandKind::Upgrade:
            return "upgrade";
    }
    return "?";
}

struct Errand {
    ErrandKind kind = ErrandKind::None;
    // Where to walk and stand: a zone, a pile, a station; none to stay where the player is.
    platform::ObjectId place;
    // What the errand is about (a pile, a machine for sale, a desk, a machine's output), if it
    // is not the place itself.
    platform::ObjectId target;
    // What to press on arrival (a UI button or a tap-to-buy station), if anything.
    platform::ObjectId press;
    // The errand is over once nothing it watches has changed for this long ...
    float settle = 0.6f;
    // ... and at the latest after this long in place.
    float longest = 15.0f;
};

}  // namespace gf
