// The zone in front of a door: opens its Door while any walker (anyone moving on an AgentMover:
// the player, assistants, customers) stands in it, and closes it once the last one has left. A
// walker that goes while inside no longer holds the door open.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace gf {

class AgentMover;
class Door;

class DoorOpener : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_door", &DoorOpener::_door, platform::Required());
    }

    void Awake() override;
    // Lets go of walkers that went while inside.
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // Walker entries not yet matched by an exit.
    int MoversCount() const { return static_cast<int>(_movers.size()); }

  private:
    // Scene configuration.
    Door* _door = nullptr;

    // State: one entry per entry event.
    std::vector<platform::Ref<AgentMover>> _movers;
};

}  // namespace gf
