// The walkable area of a room: builds a NavMesh from the active, non-trigger colliders on its
// own object and below it. Colliders on a floor layer are walked on (the upward faces of boxes);
// colliders on an obstacle layer block the floor under and around them by the agent's radius.
// Since only active colliders count, a surface over a set of rooms builds the room that is
// switched on. Collects shapes for the NavMeshBuilder and owns the resulting NavMesh; others
// find the world's mesh with ActiveIn and hear rebuilds through `rebuilt`. A build that had to bake
// while the world's NavMeshCache has a folder of shipped meshes says so in the world's log.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Status.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class NavMeshSurface final : public Component {
  public:
    int floorLayers = 1 << 0;  // layer mask; a layer in both masks makes floors
    int obstacleLayers = 1 << 1;
    float cellSize = 0.3f;  // metres across a voxel
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step walked up or down
    float agentMaxSlope = 45.0f;  // degrees
    bool buildOnAwake = true;

    template <class F>
    static void Fields(F& f) {
        f("floorLayers", &NavMeshSurface::floorLayers);
        f("obstacleLayers", &NavMeshSurface::obstacleLayers);
        f("cellSize", &NavMeshSurface::cellSize);
        f("cellHeight", &NavMeshSurface::cellHeight);
        f("agentRadius", &NavMeshSurface::agentRadius);
        f("agentHeight", &NavMeshSurface::agentHeight);
        f("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
        f("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
        f("buildOnAwake", &NavMeshSurface::buildOnAwake);
    }

    // Raised after every successful build, with the new mesh in place. Agents re-place
    // themselves here: Detour pointers taken from the old mesh are stale.
    Event<> rebuilt;

    NavMeshSurface() = default;
    ~NavMeshSurface() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Builds the mesh again from scratch from the colliders active now. On failure (no floor,
    // nothing walkable, bad sizes) the previous mesh stays in use and `rebuilt` is not raised.
    Status BuildNavMesh();
    // The result of the last build (an error before the first).
    const Status& lastBuildStatus() const { return lastBuild_; }

    NavMesh& navMesh() { return mesh_; }
    const NavMesh& navMesh() const { return mesh_; }
    NavMeshSettings settings() const;

    // The most recently enabled surface of `world` that is still enabled and active, or nullptr.
    static NavMeshSurface* ActiveIn(const World& world);

  private:
    void Collect(GameObject& object);

    NavMesh mesh_;
    NavMeshBuilder builder_;
    std::vector<Collider*> colliders_;  // scratch for one object's colliders
    Status lastBuild_ = Status::Error("the navigation mesh has not been built");
};

}  // namespace platform
