// Shows the machine groups of a level when it starts: the base objects, device machines,
// component machines, shelves and cash desks, in that order (the machines inside then load their
// saved state). It never hides them.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace gf {

class MachinesGroupsActivator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_base", &MachinesGroupsActivator::_base, platform::Required());
        f("_print", &MachinesGroupsActivator::_print, platform::Required());
        f("_dye", &MachinesGroupsActivator::_dye, platform::Required());
        f("_hanger", &MachinesGroupsActivator::_hanger, platform::Required());
        f("_cashes", &MachinesGroupsActivator::_cashes, platform::Required());
    }

    void Start() override;

  private:
    platform::GameObject* _base = nullptr;
    platform::GameObject* _print = nullptr;
    platform::GameObject* _dye = nullptr;
    platform::GameObject* _hanger = nullptr;
    platform::GameObject* _cashes = nullptr;
};

}  // namespace gf
