/*
 * Stores a device's kind and colours, tells listeners after each change, and works out the price
 * from both.
 */
#include "items/Clothes.h"

#include <algorithm>
#include <utility>

#include "platform/scene/ComponentRegistry.h"

namespace gf {

bool Clothes::HasColors(const std::vector<ColorType>& colors) const {
    // Compares contents, not pointers; a device without a list matches nothing, not even an empty
    // one.
    return _colors != nullptr && *_colors == colors;
}

void Clothes::ChangeType(ClothesType type) {
    _type = type;
    if (ChangeTypeEvent.HasHandlers())
        ChangeTypeEvent.Raise(_type);
}

void Clothes::ChangeColors(ColorList colors) {
    _colors = std::move(colors);
    if (ChangeColorEvent.HasHandlers())
        ChangeColorEvent.Raise(_colors);
}

void Clothes::Destroy() {
    if (DestroyEvent.HasHandlers())
        DestroyEvent.Raise(*this);
}

int Clothes::GetCostByType(ClothesType clothesType) {
    return ClothesCosts[ClothesIndex(clothesType)];
}

int Clothes::Cost() const {
    int colours = 0;
    if (_colors != nullptr) {
        for (const ColorType color : *_colors) {
            if (color != ColorType::NONE)
                ++colours;
        }
    }
    // No list or only NONE still counts as one colour: a GAMEPAD costs 500 then, and 1000 with RED
    // and BLUE.
    return GetCostByType(_type) * std::max(colours, 1);
}

GF_REGISTER_COMPONENT(Clothes);

}  // namespace gf
