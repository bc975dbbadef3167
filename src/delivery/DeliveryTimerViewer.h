// The clock on the delivery board: shows, as mm:ss, the time left in the DeliveryMachine's open
// order in the base colour, or a countdown in the counting colour (the start of the order cycle,
// the drone's trip) that the machine asks for.
#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {
class UiText;
}  // namespace platform

namespace gf {

class DeliveryMachine;

class DeliveryTimerViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &DeliveryTimerViewer::_machine, platform::Required());
        f("_monitorTextField", &DeliveryTimerViewer::_monitorTextField, platform::Required());
        f("_baseColor", &DeliveryTimerViewer::_baseColor);
        f("_countingColor", &DeliveryTimerViewer::_countingColor);
    }

    void Start() override;
    void Update() override;

    // Counts down from `startTime` seconds in the counting colour, then shows the order time again.
    void StartBackCounting(float startTime);

    bool IsCounting() const { return _isCounting; }

    // "mm:ss" of a time in seconds, rounded to the millisecond: 75.4 gives "01:15"; a negative time
    // gives "00:00", and so does a whole hour.
    static std::string ParseFloatSecondsToTimeStringMMSS(float seconds);

  private:
    platform::Routine BackCountingCoroutine(float startTime);
    // Writes the text only when it changes.
    void Show(float seconds);

    // Scene configuration.
    DeliveryMachine* _machine = nullptr;
    platform::UiText* _monitorTextField = nullptr;
    platform::Vec4 _baseColor{1.0f};
    platform::Vec4 _countingColor{1.0f, 0.8f, 0.2f, 1.0f};

    // State.
    bool _isCounting = false;
    float _time = 0.0f;
    platform::RoutineHandle _countingRoutine;
};

}  // namespace gf
