// Turns floor and obstacle shapes into a walkable single-tile Detour mesh with Recast (monotone
// partitioning: the fastest build, at the price of long thin polygons). The NavMeshSurface
// gathers the shapes from its colliders and hands them here; the result goes into a NavMesh.
// The walkable area keeps at least the agent radius from obstacles and from open floor edges,
// and lies on the floors to within a cell height. The shape lists are kept between builds. Given a
// NavMeshCache, a build whose shapes and settings it has seen takes the mesh from it unbaked.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Status.h"

struct rcConfig;

namespace platform {

class NavMesh;
class NavMeshCache;

// Voxel and agent sizes of a build, in metres and degrees.
struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
};

class NavMeshBuilder {
  public:
    // Grids larger than this many cells are refused rather than eating the memory.
    static constexpr long long kMaxCells = 4096LL * 4096LL;

    // Forgets the shapes of the last build.
    void Clear();

    // A floor triangle: walkable where it is no steeper than the agent's slope.
    void AddFloorTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // The upward-facing sides of a box (the top of an unrotated one), given its world centre,
    // rotation and half size along its own axes.
    void AddFloorBox(const Vec3& center, const Quat& rotation, const Vec3& halfSize);
    // A solid the agents cannot stand in, under or next to (within their radius). Obstacles
    // only block: their tops are not walkable, except a box low enough to step onto (about
    // agentMaxClimb above the floor), which is walked over like a step.
    void AddObstacleBox(const Vec3& center, const Quat& rotation, const Vec3& halfSize);
    void AddObstacleSphere(const Vec3& center, float radius);

    int floorTriangleCount() const { return static_cast<int>(floorVerts_.size() / 9); }
    int obstacleCount() const { return static_cast<int>(obstacles_.size()); }

    // Builds the mesh from the shapes added since Clear and puts it into `out`. On failure
    // (no floor, nothing walkable left, bad sizes) `out` keeps its previous mesh. With a cache,
    // a mesh baked before from the same shapes and settings is taken from it, and a new one kept.
    Status Build(const NavMeshSettings& settings, NavMesh& out, NavMeshCache* cache = nullptr);

  private:
    // An obstacle as a vertical column: its footprint on the ground plane and its height range.
    struct Column {
        std::array<Vec2, 8> hull{};  // convex, counter-clockwise in (x, z)
        int hullCount = 0;
        Vec2 circleCenter{0.0f};
        float circleRadius = 0.0f;  // > 0: the footprint is this circle instead of the hull
        float minY = 0.0f;
        float maxY = 0.0f;

        // Whether the footprint reaches into the square cell of half size `half` around `cell`.
        bool Overlaps(const Vec2& cell, float half) const;
    };

    static Status Validate(const NavMeshSettings& s);
    // The cache key of a bake with these settings of the current shapes.
    std::uint64_t KeyOf(const rcConfig& cfg) const;

    std::vector<float> floorVerts_;  // 9 floats per triangle
    std::vector<Column> obstacles_;
    std::vector<unsigned char> floorAreas_;  // scratch: the area of each floor triangle
    std::vector<unsigned char> cached_;      // scratch: a mesh found in the cache
};

}  // namespace platform
