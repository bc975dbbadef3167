// What the benchmarks that load the real level share: the frame the game steps by and where the
// source tree and its level file are.
#pragma once

#include <string>

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;
inline const std::string kSourceDir = GF_BENCH_SOURCE_DIR;
inline const std::string kShippedLevel = kSourceDir + "/content/game.json";

}  // namespace bench
