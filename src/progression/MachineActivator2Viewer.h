// Shows above a MachineActivator2 what is still to pay ("$" and the abbreviated amount), counting
// down over a short animation after each payment, and can point a screen-edge arrow (made by
// BorderArrowService) at itself while it is shown.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {
class UiText;
}

namespace gf {

class BorderArrow;
class MachineActivator2;

class MachineActivator2Viewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &MachineActivator2Viewer::_machine, platform::Required());
        f("_costTextField", &MachineActivator2Viewer::_costTextField, platform::Required());
        f("_refreshTextDuration", &MachineActivator2Viewer::_refreshTextDuration);
        f("_viewArrow", &MachineActivator2Viewer::_viewArrow);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The arrow pointing at this viewer, or nullptr.
    BorderArrow* Arrow() const { return _arrow; }
    // The paid sum the text shows now.
    int ViewedSum() const { return _viewedSum; }

  private:
    void Listen();
    void StopListening();
    void OnCurrentSumChanged(int currentSum);
    void OnArrowDestroyed(BorderArrow& arrow);
    void RefreshCostText();
    void ViewSum(int sum);
    platform::Routine RefreshTextCoroutine();

    // Scene configuration.
    MachineActivator2* _machine = nullptr;
    platform::UiText* _costTextField = nullptr;
    float _refreshTextDuration = 0.5f;
    bool _viewArrow = false;

    // State.
    BorderArrow* _arrow = nullptr;
    int _currentSum = 0;
    int _viewedSum = -1;
    platform::RoutineHandle _refreshTextCoroutine;
    platform::EventToken _sumToken = 0;
    platform::EventToken _arrowToken = 0;
    bool _started = false;
};

}  // namespace gf
