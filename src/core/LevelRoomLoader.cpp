/*
 * Keeps the shown room in step with the level number. Start opens and shows the room of the loaded
 * level, bakes the floor and only then listens for changes. Each announced change starts its own
 * ChangeRoom routine, which waits behind the curtain, swaps the rooms, rebakes and broadcasts that
 * the room is shown. OpenRoom comes before a room is used, since its entry in _rooms may be null
 * until its part is built.
 */
#include "core/LevelRoomLoader.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iostream>

#include "core/EventManager.h"
#include "core/GameEventsHandler.h"
#include "core/GameVariables.h"
#include "core/Room.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {
namespace {

using platform::Routine;
using platform::Wait;

}  // namespace

void LevelRoomLoader::Start() {
    assert(!_rooms.empty() && "the room loader needs at least one room");
    const GameVariables& variables = GameVariables::RequireInstance();

    _currentRoomId = ClampRoomId(variables.LevelNumber() - 1);
    // Opened before the loop, so that the loop finds this entry filled and can activate it; rooms
    // still left for later are skipped as null.
    OpenRoom(_currentRoomId);
    for (std::size_t i = 0; i < _rooms.size(); ++i) {
        if (_rooms[i] == nullptr)
            continue;
        _rooms[i]->Place(static_cast<int>(i) + 1, i + 1 == _rooms.size());
        _rooms[i]->gameObject().SetActive(static_cast<int>(i) == _currentRoomId);
    }
    // Baked after the loop, when the other rooms are already inactive and their colliders stay out
    // of the mesh.
    BakeRoomNavMesh();

    EventManager::AddListener(this, &LevelRoomLoader::OnChangeLevelNumber);
}

void LevelRoomLoader::OnDestroy() {
    EventManager::RemoveListener(this, &LevelRoomLoader::OnChangeLevelNumber);
}

void LevelRoomLoader::BakeRoomNavMesh() {
    if (_navMeshSurface == nullptr)
        return;
    const platform::Status status = _navMeshSurface->BuildNavMesh();
    if (status.ok()) {
        _isBakeFailureReported = false;
        return;
    }
    // The agents keep walking on the previous floor.
    if (!_isBakeFailureReported) {
        std::cerr << "LevelRoomLoader: the navigation mesh was not rebuilt: " << status.message()
                  << '\n';
        _isBakeFailureReported = true;
    }
}

void LevelRoomLoader::OnChangeLevelNumber(ChangeLevelNumberEvent& evt) {
    // Every change runs its own switch to the end, so that no curtain is left up half-way.
    StartRoutine(ChangeRoom(evt.CurrentLevelNumber));
}

Routine LevelRoomLoader::ChangeRoom(int levelNumber) {
    const int roomId = ClampRoomId(levelNumber - 1);
    // Several levels can share a room: with 3 rooms, levels 3 and 4 both give index 2. Only the
    // announcement is needed then, without curtain or rebake.
    if (roomId == _currentRoomId) {
        BroadcastRoomShown(levelNumber);
        co_return;
    }

    // The curtain starts covering the old room as its object comes on.
    platform::Animator* curtain = CurtainOf(_currentRoomId);
    if (curtain != nullptr) {
        curtain->gameObject().SetActive(true);
        co_await Wait::Seconds(CurtainCloseDuration);
    }

    // _currentRoomId is read again after the wait, so this hides the room shown now, even if
    // another switch finished meanwhile. Hiding before showing also leaves the room active when
    // both are the same one.
    _rooms[_currentRoomId]->gameObject().SetActive(false);
    OpenRoom(roomId);
    _rooms[roomId]->gameObject().SetActive(true);
    _currentRoomId = roomId;
    // Needs the new room active and the old one inactive, as the mesh is built from the active
    // colliders.
    BakeRoomNavMesh();
    BroadcastRoomShown(levelNumber);

    if (curtain != nullptr) {
        co_await Wait::Seconds(CurtainOpenDelay);
        curtain->gameObject().SetActive(false);
    }
}

void LevelRoomLoader::BroadcastRoomShown(int levelNumber) {
    RoomShownEvent& evt = GameEventsHandler::RoomShownEvent();
    evt.LevelNumber = levelNumber;
    EventManager::Broadcast(evt);
}

// Level 7 with 3 rooms asks for index 6 and gets 2; level 0 asks for -1 and gets 0. The list must
// not be empty, or the upper bound would fall below the lower.
int LevelRoomLoader::ClampRoomId(int roomId) const {
    return std::clamp(roomId, 0, static_cast<int>(_rooms.size()) - 1);
}

void LevelRoomLoader::OpenRoom(int roomId) {
    const std::size_t id = static_cast<std::size_t>(roomId);
    // _roomParts may be shorter than _rooms, so the size is checked before the entry is read. A
    // room that is already there is not built twice.
    if (id >= _roomParts.size() || _roomParts[id].empty() || _rooms[id] != nullptr)
        return;
    const platform::Status built = platform::LevelLoader::BuildLater(world(), _roomParts[id]);
    // The level's files were checked whole before any part was left for later.
    assert(built.ok() && _rooms[id] != nullptr && "a room left for later could not be built");
    if (!built.ok())
        std::cerr << "LevelRoomLoader: " << built.message() << '\n';
    if (_rooms[id] != nullptr)
        _rooms[id]->Place(roomId + 1, id + 1 == _rooms.size());
}

// _roomCurtains may be shorter than _rooms, and a null entry also counts as no curtain; ChangeRoom
// then switches without waiting.
platform::Animator* LevelRoomLoader::CurtainOf(int roomId) const {
    if (roomId < 0 || static_cast<std::size_t>(roomId) >= _roomCurtains.size())
        return nullptr;
    return _roomCurtains[roomId];
}

GF_REGISTER_COMPONENT(LevelRoomLoader);

}  // namespace gf
