// The production bar of a component machine: shows its bar object exactly while the machine works
// and fills the UiSlider from 0 to 1 over each production cycle. Listens to the machine's work
// status from its first frame until it is destroyed, also while the bar is hidden (it may sit on
// the object it hides).
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class UiSlider;
}  // namespace platform

namespace gf {

class IProductionProgress;

class TakeItemProgressViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &TakeItemProgressViewer::_machine);
        f("_progresViewObject", &TakeItemProgressViewer::_progresViewObject);
        f("_slider", &TakeItemProgressViewer::_slider);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    friend struct TakeItemProgressViewerTestAccess;

    void OnWorkStatusChanged();

    IProductionProgress* _machine = nullptr;
    platform::GameObject* _progresViewObject = nullptr;
    platform::UiSlider* _slider = nullptr;

    bool _isActive = false;
    platform::EventToken _workStatusToken = 0;
};

}  // namespace gf
