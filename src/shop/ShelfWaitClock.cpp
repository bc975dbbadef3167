#include "shop/ShelfWaitClock.h"

#include <algorithm>

namespace gf {

ShelfWaitClock::ShelfWaitClock(std::size_t capacity) {
    _since.reserve(capacity);
}

void ShelfWaitClock::CountChanged(int count) {
    const std::size_t left = count > 0 ? static_cast<std::size_t>(count) : 0;
    while (_since.size() < left)
        _since.push_back(_waited);
    if (left == _since.size())
        return;
    const std::size_t gone = _since.size() - left;
    for (std::size_t i = 0; i < gone; ++i)
        _longest = std::max(_longest, _waited - _since[i]);
    _since.erase(_since.begin(), _since.begin() + static_cast<std::ptrdiff_t>(gone));
}

void ShelfWaitClock::Tick(float seconds, bool wanted) {
    if (wanted)
        _waited += seconds;
}

double ShelfWaitClock::Longest() const {
    return _since.empty() ? _longest : std::max(_longest, _waited - _since.front());
}

}  // namespace gf
