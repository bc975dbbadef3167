// The world's haptic feedback service: game code asks for a short pulse (a sale went through, a
// drop was refused, a machine finished). Every pulse is recorded, so tests and headless runs can
// check what the player would have felt, and handed to the sink the window sets (gamepad rumble,
// or the phone's vibrator). The player's vibration switch turns it off: then nothing is felt or
// recorded.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

enum class HapticPulse { Success, Failure, Medium };

template <class E>
struct EnumNames;
template <>
struct EnumNames<HapticPulse> {
    static constexpr std::array names = {"Success", "Failure", "Medium"};
};

class Haptics {
  public:
    using Sink = std::function<void(HapticPulse)>;

    Haptics() = default;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Records the pulse, then plays it on the sink if one is set; nothing while switched off.
    void Pulse(HapticPulse pulse);

    // The player's vibration switch; on until set.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Where pulses are played (the window's rumble backend); an empty function only records.
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    bool HasSink() const { return static_cast<bool>(sink_); }

    // Every pulse since the last Clear, oldest first.
    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    std::size_t Count(HapticPulse pulse) const;
    void Clear() { pulses_.clear(); }

  private:
    std::vector<HapticPulse> pulses_;
    Sink sink_;
    bool enabled_ = true;
};

}  // namespace platform
