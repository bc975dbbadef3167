// The frame the tests step their worlds by, as the game's fixed frame is: 1/60 s of game time.
#pragma once

namespace gf::test {

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace gf::test
