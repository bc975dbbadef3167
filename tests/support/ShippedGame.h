// The shipped game as the tests find it: the source tree the build was made from, its level file
// and the paths of its rooms' objects.
#pragma once

#include <string>

#include "Cat.h"

namespace gf::test {

// The source tree (tests/scripts/, content/, ...).
inline const std::string kSourceDir = GF_SOURCE_DIR;
// The level file the game ships with.
inline const std::string kShippedLevel = Cat(kSourceDir, "/content/game.json");
// The object paths of the first two rooms, each followed by an object's name.
inline const std::string kRoom1 = "Level/Rooms/Room1/";
inline const std::string kRoom2 = "Level/Rooms/Room2/";

}  // namespace gf::test
