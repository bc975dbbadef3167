// Seedable uniform random numbers: integers in a half-open range, floats in a closed range.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // An integer in [min, max); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);

  private:
    std::mt19937_64 engine_;
};

}  // namespace platform
