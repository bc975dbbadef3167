// One small preview of a device on a shelf's preview row: shows the model of a kind (WATCH …
// SMARTPHONES) in a material. HangerViewer makes the previews and writes both; the models are
// Colorizers that take the material.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "platform/scene/Component.h"

namespace platform {
class Material;
}  // namespace platform

namespace gf {

class Colorizer;

class ClothesPreview : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_modelsVariants", &ClothesPreview::_modelsVariants);
    }

    gf::ClothesType ClothesType() const { return _clothesType; }
    // Shows the model of the kind in the current material; the same kind again changes nothing.
    // The models cover WATCH … SMARTPHONES only: any other kind throws std::out_of_range
    // ("clothesType") and the shown model stays.
    void SetClothesType(gf::ClothesType type);
    const platform::Material* ClothesMaterial() const { return _clothesMaterial; }
    // Puts the material on the shown model.
    void SetClothesMaterial(const platform::Material* material);

  private:
    // The models of WATCH, GAMEPAD, HEADPHONES and SMARTPHONES, in that order.
    std::vector<Colorizer*> _modelsVariants;
    int _currentModelId = 0;
    gf::ClothesType _clothesType = gf::ClothesType::WATCH;
    const platform::Material* _clothesMaterial = nullptr;
};

}  // namespace gf
