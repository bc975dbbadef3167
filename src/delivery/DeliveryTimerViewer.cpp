/*
 * Feeds one text field from two sources: Update copies the machine's next delivery time each
 * frame, except while _isCounting is set, when the countdown routine owns _time and the display.
 * Both paths end in Show, which formats the seconds. The field changes colour when a countdown
 * begins or ends, not per frame.
 */
#include "delivery/DeliveryTimerViewer.h"

#include <algorithm>
#include <cmath>

#include "delivery/DeliveryMachine.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiText.h"

namespace gf {

// Rounding to milliseconds first lets 59.9999 read 01:00 instead of 00:59. Hours are dropped: 3675
// seconds is 61 minutes 15 seconds and gives 01:15. The clamps turn the negative remainders of a
// negative time into 0.
std::string DeliveryTimerViewer::ParseFloatSecondsToTimeStringMMSS(float seconds) {
    const long long millis = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long wholeSeconds = millis / 1000;  // toward zero
    const long long minutes = std::clamp((wholeSeconds / 60) % 60, 0LL, 59LL);
    const long long secs = std::clamp(wholeSeconds % 60, 0LL, 59LL);
    std::string text = "00:00";  // fits the string's own buffer: no allocation
    text[0] = static_cast<char>('0' + minutes / 10);
    text[1] = static_cast<char>('0' + minutes % 10);
    text[3] = static_cast<char>('0' + secs / 10);
    text[4] = static_cast<char>('0' + secs % 10);
    return text;
}

void DeliveryTimerViewer::Start() {
    // The machine may have started a countdown in its own start-up, before this one.
    if (!_isCounting)
        _monitorTextField->SetColor(_baseColor);
}

void DeliveryTimerViewer::Update() {
    if (_isCounting)
        return;
    _time = _machine->NextDeliveryTime();
    Show(_time);
}

void DeliveryTimerViewer::StartBackCounting(float startTime) {
    _isCounting = true;
    // A countdown already running is stopped first, or two routines would both subtract from
    // _time.
    StopRoutine(_countingRoutine);
    _countingRoutine = StartRoutine(BackCountingCoroutine(startTime));
}

platform::Routine DeliveryTimerViewer::BackCountingCoroutine(float startTime) {
    _monitorTextField->SetColor(_countingColor);
    _time = startTime;
    // Each value is shown for the frame it stands for: 00:03 first, 00:00 last.
    while (_time > 0.0f) {
        Show(_time);
        co_await platform::Wait::NextFrame();
        // The last step may go below zero, which Show prints as 00:00.
        _time -= time().deltaTime();
    }
    Show(_time);
    _isCounting = false;
    _monitorTextField->SetColor(_baseColor);
}

void DeliveryTimerViewer::Show(float seconds) {
    std::string text = ParseFloatSecondsToTimeStringMMSS(seconds);
    if (text != _monitorTextField->text())
        _monitorTextField->SetText(std::move(text));
}

GF_REGISTER_COMPONENT(DeliveryTimerViewer);

}  // namespace gf
