/*
 * Follows the device's colour event while enabled and turns the first two colours into one
 * material; further colours have no effect.
 */
#include "production/ClothesModel.h"

#include <algorithm>

#include "items/Clothes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/ClothesFactory.h"

namespace gf {

void ClothesModel::OnEnable() {
    _colorToken = _clothesItem->ChangeColorEvent.Subscribe(this, &ClothesModel::OnChangeColor);
}

void ClothesModel::OnDisable() {
    _clothesItem->ChangeColorEvent.Unsubscribe(_colorToken);
    _colorToken = 0;
}

void ClothesModel::OnChangeColor(const ColorList& colors) {
    // A device is only ever coloured with a pair or more; anything else is left as it looks.
    const ClothesFactory* factory = ClothesFactory::Instance();
    if (factory == nullptr || colors == nullptr || colors->size() < 2)
        return;
    // The order of the pair matters: colours valued 1 and 2 give table entry 7, but 2 and 1 give
    // 11.
    const platform::Material* material = factory->GetMaterial((*colors)[0], (*colors)[1]);
    // The shorter count wins: with three slots and flags {false, true}, only slot 1 is written.
    const std::size_t slots = std::min(_renderer->materialCount(), _changeMatIndexes.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (_changeMatIndexes[i])
            _renderer->SetMaterial(i, material);
    }
}

GF_REGISTER_COMPONENT(ClothesModel);

}  // namespace gf
