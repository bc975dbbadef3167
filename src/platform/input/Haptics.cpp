/*
 * Appends each pulse to the list before handing it to the sink, so the record exists whatever the
 * sink does.
 */
#include "platform/input/Haptics.h"

#include <algorithm>

namespace platform {

void Haptics::Pulse(HapticPulse pulse) {
    if (!enabled_)
        return;
    pulses_.push_back(pulse);
    if (sink_)
        sink_(pulse);
}

std::size_t Haptics::Count(HapticPulse pulse) const {
    return static_cast<std::size_t>(std::count(pulses_.begin(), pulses_.end(), pulse));
}

}  // namespace platform
