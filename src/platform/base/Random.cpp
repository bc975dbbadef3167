/*
 * Both overloads draw from the one engine_, so the order of calls decides what each returns; an
 * empty integer range draws nothing.
 */
#include "platform/base/Random.h"

namespace platform {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened first: -2000000000 to 2000000000 spans 4000000000, too much for a 32-bit int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
    return static_cast<int>(min + static_cast<std::int64_t>(dist(engine_)));
}

float Random::Range(float min, float max) {
    // 53 random bits mapped onto [0, 1] with both ends reachable.
    const double unit =
        static_cast<double>(engine_() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace platform
