// Shows a component item's colour on its container model: follows the Dye's colour changes while
// enabled and writes each colour into the DyeModel.
#pragma once

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class Dye;
class DyeModel;

class DyeViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_dye", &DyeViewer::_dye, platform::Required());
        f("_dyeModel", &DyeViewer::_dyeModel, platform::Required());
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnChangeColor(ColorType color);

    Dye* _dye = nullptr;
    DyeModel* _dyeModel = nullptr;

    platform::EventToken _colorToken = 0;
};

}  // namespace gf
