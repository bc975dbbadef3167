// A renderer tinted by a component colour: the paint tank of a component machine. Wears the
// material of its colour; DyeMachineView writes the colour.
#pragma once

#include <vector>

#include "items/ColorType.h"
#include "platform/scene/Component.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace gf {

class ColorizeModel : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_color", &ColorizeModel::_color);
        f("_renderer", &ColorizeModel::_renderer, platform::Required());
        f("_materialVariants", &ColorizeModel::_materialVariants, platform::NonEmpty());
    }

    ColorType Color() const { return _color; }
    // Puts on the colour's material when the colour differs; std::out_of_range for a colour
    // outside ColorType, and the material stays.
    void SetColor(ColorType color);

  private:
    // Scene configuration (the colour is also the initial state).
    ColorType _color = ColorType::NONE;
    platform::MeshRenderer* _renderer = nullptr;
    // One material per colour, in the order of ColorType.
    std::vector<const platform::Material*> _materialVariants;
};

}  // namespace gf
