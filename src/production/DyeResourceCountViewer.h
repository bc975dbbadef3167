// The fill gauge of a device machine's input board: a DyeModel in the board's colour, filled to
// the board's count over its capacity. Follows the board's colour, count and capacity while
// enabled.
#pragma once

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class DyeModel;
class DyeResource;

class DyeResourceCountViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_res", &DyeResourceCountViewer::_res, platform::Required());
        f("_dyeModel", &DyeResourceCountViewer::_dyeModel, platform::Required());
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnChangeColor(ColorType color);
    void OnChangeCount(int count);
    void ShowFullness();

    DyeResource* _res = nullptr;
    DyeModel* _dyeModel = nullptr;

    platform::EventToken _colorToken = 0;
    platform::EventToken _countToken = 0;
    platform::EventToken _maxCountToken = 0;
};

}  // namespace gf
