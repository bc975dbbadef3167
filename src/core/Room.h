// Marks the root object of one level's room. LevelRoomLoader shows the room of the current level
// and hides the others.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class Room : public platform::Component {};

}  // namespace gf
