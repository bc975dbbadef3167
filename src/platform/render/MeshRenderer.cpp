/*
 * Reads and writes the material list by slot with bounds checks, and registers the component.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

// A null result means either an empty entry or a slot past the end.
const Material* MeshRenderer::material(std::size_t slot) const {
    return slot < materials_.size() ? materials_[slot] : nullptr;
}

void MeshRenderer::SetMaterial(std::size_t slot, const Material* material) {
    if (slot < materials_.size())
        materials_[slot] = material;
}

void MeshRenderer::SetMaterials(const std::vector<const Material*>& materials) {
    materials_ = materials;
}

GF_REGISTER_COMPONENT(MeshRenderer);

}  // namespace platform
