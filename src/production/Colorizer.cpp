/*
 * Writes one material into the listed renderer slots.
 */
#include "production/Colorizer.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void Colorizer::SetMaterial(const platform::Material* mat) {
    // Signed, so that negative indexes compare correctly: with two slots, indexes -1, 0 and 5
    // write only slot 0.
    const auto slots = static_cast<int>(_renderer->materialCount());
    for (const int index : _changedMaterialsNumber) {
        if (index >= 0 && index < slots)
            _renderer->SetMaterial(static_cast<std::size_t>(index), mat);
    }
}

GF_REGISTER_COMPONENT(Colorizer);

}  // namespace gf
