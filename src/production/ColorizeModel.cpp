/*
 * Swaps the renderer's first material when the colour changes.
 */
#include "production/ColorizeModel.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void ColorizeModel::SetColor(ColorType color) {
    const std::size_t index = ColorIndex(color);
    if (color == _color)
        return;
    // A table too short for the colour throws here, before _color or the renderer is touched, so
    // the two stay in step.
    const platform::Material* material = _materialVariants.at(index);
    _color = color;
    if (_renderer->materialCount() == 0) {
        _renderer->SetMaterials({material});
    } else {
        _renderer->SetMaterial(0, material);
    }
}

GF_REGISTER_COMPONENT(ColorizeModel);

}  // namespace gf
