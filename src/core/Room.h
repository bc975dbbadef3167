// Marks the root object of one level's room. LevelRoomLoader shows the room of the current level
// and hides the others, and tells each room its level number and whether it is the last one, so
// that what lives in a room (the next-level bank) knows where it stands.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class Room : public platform::Component {
  public:
    // Called by the room loader at its start-up.
    void Place(int levelNumber, bool isLastRoom) {
        _levelNumber = levelNumber;
        _isLastRoom = isLastRoom;
    }

    // The level number whose room this is; 0 while no room loader has placed it.
    int LevelNumber() const { return _levelNumber; }
    // No room follows: past its level the content ends.
    bool IsLastRoom() const { return _isLastRoom; }

    // The room that holds `object` (itself included), or nullptr.
    static const Room* Of(const platform::GameObject& object);

  private:
    int _levelNumber = 0;
    bool _isLastRoom = false;
};

}  // namespace gf
