// A built walkable mesh and the queries on it: nearest walkable point, paths, constrained moves
// and rays along the surface. Owned by a NavMeshSurface, filled by the NavMeshBuilder; wraps a
// single-tile dtNavMesh and one dtNavMeshQuery, which navigation agents (DetourCrowd) share.
//
// Queries snap their start (and path ends) to the closest walkable point; a point with none
// within kSearchExtents is off the mesh. Before the first successful build every query finds
// nothing. Buffers are reused, so queries do not allocate (except FindPath growing the caller's
// vector). Not thread-safe: one caller at a time.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Status.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class NavMesh {
  public:
    // Polygon flag of walkable polygons (the filter includes it).
    static constexpr unsigned short kWalkableFlag = 1;
    static constexpr int kMaxSearchNodes = 2048;
    static constexpr int kMaxPathPolygons = 256;
    static constexpr int kMaxCorners = 256;
    // Longest single constrained move; longer moves are made in steps of this.
    static constexpr float kMoveStep = 0.5f;
    // Half size of the box searched for the mesh around a query's start.
    inline static const Vec3 kSearchExtents{2.0f, 4.0f, 2.0f};

    NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // Takes over tile data made by dtCreateNavMeshData (dtAlloc'ed; freed here even on failure)
    // and replaces the current mesh. On failure the current mesh stays.
    Status Adopt(unsigned char* tileData, int tileSize, float cellHeight);

    bool built() const { return mesh_ != nullptr; }
    int polygonCount() const;

    // The closest walkable point to `p`, if it lies within the box of `halfExtents` around `p`.
    // A point inside a machine needs a box larger than the machine plus the agent radius.
    std::optional<Vec3> FindNearest(Vec3 p, Vec3 halfExtents = kSearchExtents) const;

    // Fills `corners` with the straight path from `from` to `to`, both ends included. False (and
    // `corners` empty) if either end is off the mesh. When `to` cannot be reached the path ends
    // at the reachable point closest to it and `*partial` (if given) is set.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial = nullptr);

    // Where a walker starting at `from` heading for `to` ends up: it slides along walls and
    // never leaves the walkable area. Returns `from` if it is off the mesh.
    Vec3 MoveAlongSurface(Vec3 from, Vec3 to);

    // Whether the walkable area comes within `tolerance` of `p`: across, and up or down with a
    // cell height to spare (the mesh follows the floor to within one).
    bool IsOnMesh(Vec3 p, float tolerance) const;

    // How far `p` (on the mesh) is from the nearest edge of the walkable area, looking no further
    // than `maxRadius`; -1 if `p` is off the mesh.
    float DistanceToEdge(Vec3 p, float maxRadius);

    // Casts along the surface from `from` towards `to`. True if a wall (the edge of the walkable
    // area) is in the way, with `hitPoint` where; false with `hitPoint` at `to` on the surface.
    // A start off the mesh counts as a hit where it stands.
    bool Raycast(Vec3 from, Vec3 to, Vec3& hitPoint);

    // Engine-internal, for navigation agents. Null until built; replaced (so stale) by every
    // rebuild, which the surface's `rebuilt` event announces.
    dtNavMesh* detourMesh() const { return mesh_.get(); }
    dtNavMeshQuery* detourQuery() const { return query_.get(); }
    const dtQueryFilter& detourFilter() const { return *filter_; }

  private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct FilterDeleter {
        void operator()(dtQueryFilter* f) const;
    };

    // The polygon nearest `p` and the point on it, or 0 if that point is outside the box.
    unsigned int Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const;
    // `p` with its height set to the surface of polygon `ref` (unchanged if not over it).
    Vec3 OnSurface(unsigned int ref, Vec3 p) const;

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter, FilterDeleter> filter_;
    float heightSlack_ = 0.0f;  // how far the mesh may be off the floor, up or down
    std::array<unsigned int, kMaxPathPolygons> polys_{};
    std::array<float, kMaxCorners * 3> straight_{};
};

}  // namespace platform
