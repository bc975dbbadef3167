// The kind of a finished device and its price in coins, read wherever a device is sold or paid
// for (customers, delivery orders). Level files name kinds ("GAMEPAD").
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace platform {
template <class E>
struct EnumNames;
}  // namespace platform

namespace gf {

enum class ClothesType { WATCH = 0, GAMEPAD = 1, HEADPHONES = 2, SMARTPHONES = 3, CAMERA = 4 };

// Every table indexed by kind has this many entries, in the order of ClothesType.
inline constexpr std::size_t ClothesTypeCount = 5;

// Coins a customer pays for one device of each kind.
inline constexpr std::array<int, ClothesTypeCount> ClothesCosts = {100, 500, 1000, 2000, 4000};

// The table index of a kind; std::out_of_range for a value outside the enumeration.
inline std::size_t ClothesIndex(ClothesType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= ClothesTypeCount)
        throw std::out_of_range("clothesType");
    return index;
}

}  // namespace gf

template <>
struct platform::EnumNames<gf::ClothesType> {
    static constexpr std::array names = {"WATCH", "GAMEPAD", "HEADPHONES", "SMARTPHONES", "CAMERA"};
};
