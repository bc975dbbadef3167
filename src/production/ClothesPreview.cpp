/*
 * Keeps one model of the list active and carries the current material over to the next one when
 * the kind changes.
 */
#include "production/ClothesPreview.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/Colorizer.h"

namespace gf {

void ClothesPreview::SetClothesType(gf::ClothesType type) {
    if (type == _clothesType)
        return;
    _clothesType = type;
    const int model = static_cast<int>(type);
    // Checked before the old model is hidden, so a throw leaves it showing.
    if (model < 0 || model >= static_cast<int>(_modelsVariants.size()))
        throw std::out_of_range("clothesType");
    _modelsVariants[static_cast<std::size_t>(_currentModelId)]->gameObject().SetActive(false);
    _currentModelId = model;
    Colorizer& shown = *_modelsVariants[static_cast<std::size_t>(model)];
    shown.gameObject().SetActive(true);
    // Before any material is given the model keeps its own.
    if (_clothesMaterial != nullptr)
        shown.SetMaterial(_clothesMaterial);
}

void ClothesPreview::SetClothesMaterial(const platform::Material* material) {
    _clothesMaterial = material;
    // Only the shown model is written; the others get the material when SetClothesType shows them.
    // Needs at least one model in the list.
    _modelsVariants[static_cast<std::size_t>(_currentModelId)]->SetMaterial(material);
}

GF_REGISTER_COMPONENT(ClothesPreview);

}  // namespace gf
