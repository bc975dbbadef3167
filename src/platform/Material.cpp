/*
 * A material keeps no name of its own; it answers with its object's.
 */
#include "platform/Material.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace platform {

const std::string& Material::name() const {
    return gameObject().name();
}

GF_REGISTER_COMPONENT(Material);

}  // namespace platform
