// Dresses a device item's model in the material of its colour pair: listens to the device's
// colour changes and writes the factory's material into the renderer's colour slots.
#pragma once

#include <vector>

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace platform {
class MeshRenderer;
}  // namespace platform

namespace gf {

class Clothes;

class ClothesModel : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_clothesItem", &ClothesModel::_clothesItem, platform::Required());
        f("_renderer", &ClothesModel::_renderer, platform::Required());
        f("_changeMatIndexes", &ClothesModel::_changeMatIndexes);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnChangeColor(const ColorList& colors);

    Clothes* _clothesItem = nullptr;
    platform::MeshRenderer* _renderer = nullptr;
    // True for the slots that wear the colour material.
    std::vector<bool> _changeMatIndexes;

    platform::EventToken _colorToken = 0;
};

}  // namespace gf
