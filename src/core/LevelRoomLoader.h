// Shows the room of the current level and hides the others. When GameVariables announces a new
// level number (ChangeLevelNumberEvent), switches rooms behind the old room's curtain and rebuilds
// the NavMeshSurface so that everyone walks on the new floor. Level numbers past the last room
// stay in the last room. Says on the bus (RoomShownEvent) when a new level's room is on screen,
// so that the interface shows the new number only once its room can be seen. A room whose objects
// the level left for later (the level part named in `_roomParts`, "" for none) is built when it is
// first shown: until then its entry of `_rooms` is null.
#pragma once

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gf {

class Room;

class LevelRoomLoader : public platform::Component {
  public:
    // Game seconds the curtain covers the old room before the switch, and stays up after it.
    static constexpr float CurtainCloseDuration = 1.5f;
    static constexpr float CurtainOpenDelay = 2.0f;

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_navMeshSurface", &LevelRoomLoader::_navMeshSurface);
        f("_rooms", &LevelRoomLoader::_rooms, platform::Required() | platform::NonEmpty());
        f("_roomCurtains", &LevelRoomLoader::_roomCurtains);
        f("_roomParts", &LevelRoomLoader::_roomParts);
    }

    // Shows the current level's room, builds its floor and starts listening for level changes.
    void Start() override;
    void OnDestroy() override;

    // Rebuilds the navigation mesh from the colliders active now. A failed build keeps the old
    // mesh and is reported on stderr (once, until a build succeeds again).
    void BakeRoomNavMesh();

    // The index of the room shown (level number − 1, clamped to the rooms).
    int CurrentRoomId() const { return _currentRoomId; }

  private:
    void OnChangeLevelNumber(ChangeLevelNumberEvent& evt);
    platform::Routine ChangeRoom(int levelNumber);
    static void BroadcastRoomShown(int levelNumber);
    int ClampRoomId(int roomId) const;
    // Builds the room's part if the level left it for later, and places the room.
    void OpenRoom(int roomId);
    // The curtain of a room, or nullptr if it has none.
    platform::Animator* CurtainOf(int roomId) const;

    platform::NavMeshSurface* _navMeshSurface = nullptr;
    std::vector<Room*> _rooms;
    std::vector<platform::Animator*> _roomCurtains;
    std::vector<std::string> _roomParts;

    int _currentRoomId = 0;
    bool _isBakeFailureReported = false;
};

}  // namespace gf
