/*
 * Activates the five required group objects once at start, walking a fixed list whose order is the
 * activation order.
 */
#include "progression/MachinesGroupsActivator.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void MachinesGroupsActivator::Start() {
    for (platform::GameObject* group : {_base, _print, _dye, _hanger, _cashes})
        group->SetActive(true);
}

GF_REGISTER_COMPONENT(MachinesGroupsActivator);

}  // namespace gf
