// The colour of a component and of each colour slot of a device (NONE marks an empty slot), and
// the colour list a device shares with the machine that made it. Level files name colours ("RED").
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {
template <class E>
struct EnumNames;
}  // namespace platform

namespace gf {

enum class ColorType { NONE = 0, RED = 1, GREEN = 2, BLUE = 3, ORANGE = 4 };

// Every table indexed by colour has this many entries, in the order of ColorType.
inline constexpr std::size_t ColorTypeCount = 5;

// A device's colours. Lists are built once (by a device machine, from its configuration) and never
// changed afterwards, so devices share them instead of copying; null means "no list yet".
using ColorList = std::shared_ptr<const std::vector<ColorType>>;

// The table index of a colour; std::out_of_range for a value outside the enumeration.
inline std::size_t ColorIndex(ColorType color) {
    const auto index = static_cast<std::size_t>(color);
    if (index >= ColorTypeCount)
        throw std::out_of_range("color");
    return index;
}

}  // namespace gf

template <>
struct platform::EnumNames<gf::ColorType> {
    static constexpr std::array names = {"NONE", "RED", "GREEN", "BLUE", "ORANGE"};
};
