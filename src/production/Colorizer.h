// Puts one material into chosen slots of a renderer: how a shelf preview or a large display model
// takes the colours of the devices it stands for. Shelf viewers call it; it only talks to its
// renderer.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace gf {

class Colorizer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_renderer", &Colorizer::_renderer, platform::Required());
        f("_changedMaterialsNumber", &Colorizer::_changedMaterialsNumber);
    }

    // Writes the material into every listed slot the renderer has; other indexes are skipped.
    void SetMaterial(const platform::Material* mat);

  private:
    platform::MeshRenderer* _renderer = nullptr;
    std::vector<int> _changedMaterialsNumber;
};

}  // namespace gf
