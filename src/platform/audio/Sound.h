// The game's sound effects, by what happened. Audio plays them; SoundSynth makes their samples.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

enum class Sound { PickUp, Drop, PayTick, Buy, Sale, BankFull, LevelWon, Button };

inline constexpr std::size_t kSoundCount = 8;

template <class E>
struct EnumNames;
template <>
struct EnumNames<Sound> {
    static constexpr std::array names = {"PickUp", "Drop",     "PayTick",  "Buy",
                                         "Sale",   "BankFull", "LevelWon", "Button"};
};

}  // namespace platform
