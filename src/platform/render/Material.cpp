/*
 * Registers Material as a component and names each material after its game object.
 */
#include "platform/render/Material.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {

const std::string& Material::name() const {
    return gameObject().name();
}

GF_REGISTER_COMPONENT(Material);

}  // namespace platform
