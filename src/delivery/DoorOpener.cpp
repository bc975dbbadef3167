/*
 * Keeps a list of references to the walkers in the zone: trigger events add and remove entries,
 * and Update drops those whose walker no longer resolves. The door is opened on each entry and
 * closed at the moment the list becomes empty.
 */
#include "delivery/DoorOpener.h"

#include <algorithm>

#include "delivery/Door.h"
#include "items/AgentMover.h"
#include "platform/app/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {
namespace {

// Room for the walkers of a busy shop floor, so that entries allocate nothing.
constexpr std::size_t ReservedMovers = 16;

}  // namespace

void DoorOpener::Awake() {
    _movers.reserve(ReservedMovers);
}

void DoorOpener::Update() {
    // An empty list leaves the door alone, so a door opened by someone else is not shut every
    // frame.
    if (_movers.empty())
        return;
    const platform::World& w = world();
    const auto gone = std::remove_if(_movers.begin(), _movers.end(), [&w](const auto& mover) {
        return w.Resolve(mover) == nullptr;
    });
    if (gone == _movers.end())
        return;
    _movers.erase(gone, _movers.end());
    if (_movers.empty())
        _door->SetIsOpen(false);
}

void DoorOpener::OnTriggerEnter(platform::Collider& other) {
    AgentMover* mover = other.GetComponentOnBody<AgentMover>();
    if (mover == nullptr)
        return;
    _movers.emplace_back(mover);
    _door->SetIsOpen(true);
}

void DoorOpener::OnTriggerExit(platform::Collider& other) {
    AgentMover* mover = other.GetComponentOnBody<AgentMover>();
    if (mover == nullptr)
        return;
    // Only the first matching entry goes: a walker entered twice, say with two colliders, needs
    // two exits before the door can close.
    const auto entry = std::find(_movers.begin(), _movers.end(), platform::Ref<AgentMover>(mover));
    if (entry == _movers.end())
        return;
    _movers.erase(entry);
    if (_movers.empty())
        _door->SetIsOpen(false);
}

GF_REGISTER_COMPONENT(DoorOpener);

}  // namespace gf
