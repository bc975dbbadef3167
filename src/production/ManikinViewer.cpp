/*
 * Shows one model out of _bodyVariants, picked by the numeric value of the shelf's kind, and gives
 * it the factory's material for the shelf's first two colours. Start reads the current state once,
 * and the two events keep it up to date afterwards. Only the shown model is coloured, so a change
 * of kind is followed by colouring again.
 */
#include "production/ManikinViewer.h"

#include <iostream>
#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/ClothesFactory.h"
#include "production/Colorizer.h"
#include "production/HangerMachine.h"

namespace gf {

void ManikinViewer::Start() {
    _colorsToken = _hanger->ChangeColorsEvent.Subscribe(this, &ManikinViewer::OnColorsChanged);
    _typeToken =
        _hanger->ChangeClothesTypeEvent.Subscribe(this, &ManikinViewer::OnClothesTypeChanged);
    _colors = _hanger->Colors();
    // The kind comes first, since ColorizeModel colours whichever model _currentBodyId selects.
    ApplyClothesType(_hanger->ClothesType());
    ColorizeModel();
}

void ManikinViewer::OnDestroy() {
    _hanger->ChangeColorsEvent.Unsubscribe(_colorsToken);
    _hanger->ChangeClothesTypeEvent.Unsubscribe(_typeToken);
    _colorsToken = _typeToken = 0;
}

void ManikinViewer::SetClothesType(gf::ClothesType type) {
    _clothesType = type;
    const int body = static_cast<int>(type);
    // Checked before either model is switched, so a rejected kind leaves _currentBodyId and the
    // shown model alone.
    if (body < 0 || body >= static_cast<int>(_bodyVariants.size()))
        throw std::out_of_range("clothesType");
    // Hiding before showing keeps the model active when the kind is unchanged.
    _bodyVariants[static_cast<std::size_t>(_currentBodyId)]->gameObject().SetActive(false);
    _currentBodyId = body;
    _bodyVariants[static_cast<std::size_t>(body)]->gameObject().SetActive(true);
}

void ManikinViewer::ColorizeModel() {
    const ClothesFactory* factory = ClothesFactory::Instance();
    // Before the device machine has colours the model keeps its own material.
    if (_colors == nullptr || _colors->size() < 2 || factory == nullptr)
        return;
    _bodyVariants[static_cast<std::size_t>(_currentBodyId)]->SetMaterial(
        factory->GetMaterial((*_colors)[0], (*_colors)[1]));
}

void ManikinViewer::ApplyClothesType(gf::ClothesType type) {
    try {
        SetClothesType(type);
    } catch (const std::out_of_range&) {
        std::cerr << "ManikinViewer: " << gameObject().Path() << ": no model for kind "
                  << static_cast<int>(type) << '\n';
    }
}

void ManikinViewer::OnClothesTypeChanged(gf::ClothesType type) {
    ApplyClothesType(type);
    // The newly shown model may still carry the material of earlier colours.
    ColorizeModel();
}

void ManikinViewer::OnColorsChanged(const ColorList& colors) {
    _colors = colors;
    ColorizeModel();
}

GF_REGISTER_COMPONENT(ManikinViewer);

}  // namespace gf
