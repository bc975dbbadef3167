#include "shop/ShelfWaitClock.h"

#include <algorithm>

namespace gf {

ShelfWaitClock::ShelfWaitClock(std::size_t capacity) {
    _waits.reserve(capacity);
}

void ShelfWaitClock::CountChanged(int count) {
    const std::size_t left = count > 0 ? static_cast<std::size_t>(count) : 0;
    while (_waits.size() < left)
        _waits.push_back(0.0);
    if (left == _waits.size())
        return;
    const std::size_t gone = _waits.size() - left;
    for (std::size_t i = 0; i < gone; ++i)
        _longest = std::max(_longest, _waits[i]);
    _waits.erase(_waits.begin(), _waits.begin() + static_cast<std::ptrdiff_t>(gone));
}

void ShelfWaitClock::Tick(float seconds, int wanting) {
    // Each customer is after the oldest device not yet spoken for.
    const std::size_t n = std::min(_waits.size(), static_cast<std::size_t>(std::max(0, wanting)));
    for (std::size_t i = 0; i < n; ++i)
        _waits[i] += seconds;
}

double ShelfWaitClock::Longest() const {
    // The oldest device has waited whenever a newer one has.
    return _waits.empty() ? _longest : std::max(_longest, _waits.front());
}

}  // namespace gf
