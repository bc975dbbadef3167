/*
 * Keeps a Detour mesh with one query object and answers walking questions on it. Adopt swaps in a
 * new mesh and query together; until it has succeeded once, Nearest returns 0 and the queries
 * built on it end there. Those queries first use Nearest to turn a world point into a polygon
 * reference and a point on it, then hand both to Detour. FindPath and Raycast write their polygons
 * to the shared buffer `polys_`, so each call overwrites the last one's.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>

namespace platform {
namespace {

// The header spells references as unsigned int and `polys_` goes straight to Detour as a dtPolyRef
// array, so a Detour built with 64-bit references must not compile here.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "polygon references are 32-bit here");

constexpr int kMaxVisited = 16;

float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return PlaneLength(a.x - b.x, a.z - b.z);
}

}  // namespace

// Memory from Detour's allocator has to go back through Detour's own free functions; only the
// filter, made with new, is deleted plainly.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavMesh::FilterDeleter::operator()(dtQueryFilter* f) const {
    delete f;
}

NavMesh::NavMesh() : filter_(new dtQueryFilter) {
    filter_->setIncludeFlags(kWalkableFlag);
    filter_->setExcludeFlags(0);
}

// Members die in reverse order of declaration, so `query_` goes before the `mesh_` it points into.
NavMesh::~NavMesh() = default;

// Everything is built in locals and moved into the members last, which is how a failure leaves the
// current mesh untouched.
Status NavMesh::Adopt(unsigned char* tileData, int tileSize, float cellHeight) {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(tileData);
        return Status::Error("out of memory for the navigation mesh");
    }
    // With DT_TILE_FREE_DATA the mesh frees the data, but only once init has succeeded.
    if (dtStatusFailed(mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        return Status::Error("the navigation mesh data was rejected");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // From here the new mesh owns the tile data and frees it when the local goes out of scope; a
    // dtFree on this path would free it twice.
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
        return Status::Error("out of memory for the navigation queries");
    }
    // The query goes first: it points into the mesh.
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    // The mesh follows the floors to within a cell height.
    heightSlack_ = cellHeight;
    return Status::Ok();
}

int NavMesh::polygonCount() const {
    if (!mesh_)
        return 0;
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

unsigned int NavMesh::Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const {
    if (!query_)
        return 0;
    dtPolyRef ref = 0;
    // Finding no polygon still counts as success in Detour and leaves `ref` at 0, so both are
    // checked. `onMesh` may hold a rejected point when 0 is returned.
    if (dtStatusFailed(
            query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &ref, &onMesh.x))) {
        return 0;
    }
    // Detour picks among the polygons whose bounds meet the box, so its nearest point can lie
    // outside the box; such a point is not near enough.
    const Vec3 offset = glm::abs(onMesh - p);
    if (ref == 0 || offset.x > halfExtents.x || offset.y > halfExtents.y ||
        offset.z > halfExtents.z) {
        return 0;
    }
    return ref;
}

// Needs a built mesh: callers come here only with a reference that Nearest or a later query gave
// them.
Vec3 NavMesh::OnSurface(unsigned int ref, Vec3 p) const {
    float height = 0.0f;
    if (dtStatusSucceed(query_->getPolyHeight(ref, &p.x, &height)))
        p.y = height;
    return p;
}

std::optional<Vec3> NavMesh::FindNearest(Vec3 p, Vec3 halfExtents) const {
    Vec3 onMesh(0.0f);
    if (Nearest(p, halfExtents, onMesh) == 0)
        return std::nullopt;
    return onMesh;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial) {
    corners.clear();
    if (partial)
        *partial = false;
    Vec3 start(0.0f);
    Vec3 end(0.0f);
    const dtPolyRef startRef = Nearest(from, kSearchExtents, start);
    const dtPolyRef endRef = Nearest(to, kSearchExtents, end);
    if (startRef == 0 || endRef == 0)
        return false;

    int polyCount = 0;
    // First the corridor of polygons, then findStraightPath pulls a line taut through it to get
    // the corners.
    const dtStatus found = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(),
                                            polys_.data(), &polyCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polyCount == 0)
        return false;
    // Out of nodes or room, the search also stops short of the goal.
    const dtPolyRef last = polys_[polyCount - 1];
    if (last != endRef) {
        if (partial)
            *partial = true;
        // The goal moves onto the last polygon reached, so the corridor and its end point agree.
        Vec3 closest = end;
        query_->closestPointOnPoly(last, &end.x, &closest.x, nullptr);
        end = closest;
    }

    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys_.data(), polyCount,
                                                straight_.data(), nullptr, nullptr, &cornerCount,
                                                kMaxCorners))) {
        return false;
    }
    corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        corners.emplace_back(straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]);
    }
    return cornerCount > 0;
}

Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to) {
    Vec3 position(0.0f);
    dtPolyRef ref = Nearest(from, kSearchExtents, position);
    if (ref == 0)
        return from;

    // Detour moves at most through a handful of polygons and jumps to the nearest boundary point
    // when the target is beyond them, so a long move is made as a walk of short ones.
    const float length = HorizontalDistance(position, to);
    // Bounds the loop, with spare steps for slides along walls that gain little: a length of 3.2
    // gives 2 * 7 + 2 = 16 steps.
    const int maxSteps = 2 * static_cast<int>(std::ceil(length / kMoveStep)) + 2;
    std::array<dtPolyRef, kMaxVisited> visited{};
    for (int step = 0; step < maxSteps; ++step) {
        const float remaining = HorizontalDistance(position, to);
        if (remaining < 1e-4f)
            break;
        // With 2.0 remaining this goes a quarter of the way; with 0.3 it goes straight to `to`.
        // The check above keeps the division from zero.
        const Vec3 target = position + (to - position) * std::min(1.0f, kMoveStep / remaining);
        Vec3 reached(0.0f);
        int visitedCount = 0;
        if (dtStatusFailed(query_->moveAlongSurface(ref, &position.x, &target.x, filter_.get(),
                                                    &reached.x, visited.data(), &visitedCount,
                                                    kMaxVisited)) ||
            visitedCount == 0) {
            break;
        }
        // The next step must start from the polygon that holds the new position. Detour does not
        // put its result on the surface, so the height is set separately.
        ref = visited[visitedCount - 1];
        reached = OnSurface(ref, reached);
        // Pressed against a wall, further steps would gain nothing.
        const bool stuck = HorizontalDistance(reached, position) < 1e-5f;
        position = reached;
        if (stuck)
            break;
    }
    return position;
}

bool NavMesh::IsOnMesh(Vec3 p, float tolerance) const {
    tolerance = std::max(tolerance, 0.0f);
    // A tolerance of 0.1 with cells 0.2 high allows 0.3 up or down.
    const float vertical = tolerance + heightSlack_;
    Vec3 onMesh(0.0f);
    if (Nearest(p, Vec3(tolerance, vertical, tolerance), onMesh) == 0)
        return false;
    // The box alone would let its corners through: 0.09 off on both x and z fits a tolerance of
    // 0.1 but is about 0.127 away.
    return HorizontalDistance(p, onMesh) <= tolerance && std::fabs(p.y - onMesh.y) <= vertical;
}

float NavMesh::DistanceToEdge(Vec3 p, float maxRadius) {
    Vec3 start(0.0f);
    const dtPolyRef ref = Nearest(p, kSearchExtents, start);
    if (ref == 0)
        return -1.0f;
    float distance = 0.0f;
    Vec3 hit(0.0f);
    Vec3 normal(0.0f);
    // Measured from the snapped point. With no edge in range Detour gives back `maxRadius` itself.
    if (dtStatusFailed(query_->findDistanceToWall(ref, &start.x, maxRadius, filter_.get(),
                                                  &distance, &hit.x, &normal.x))) {
        return -1.0f;
    }
    return distance;
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, Vec3& hitPoint) {
    Vec3 start(0.0f);
    const dtPolyRef startRef = Nearest(from, kSearchExtents, start);
    if (startRef == 0) {
        hitPoint = from;
        return true;
    }
    float t = 0.0f;
    Vec3 normal(0.0f);
    int polyCount = 0;
    if (dtStatusFailed(query_->raycast(startRef, &start.x, &to.x, filter_.get(), &t, &normal.x,
                                       polys_.data(), &polyCount, kMaxPathPolygons))) {
        hitPoint = start;
        return true;
    }
    const dtPolyRef last = polyCount > 0 ? polys_[polyCount - 1] : startRef;
    // Detour sets `t` to FLT_MAX when the ray reaches its end without meeting a wall.
    if (t == FLT_MAX) {
        hitPoint = OnSurface(last, to);
        return false;
    }
    // Otherwise `t` is the fraction covered: 0.25 of a ray 8 long stops 2 from the start.
    hitPoint = OnSurface(last, start + (to - start) * t);
    return true;
}

}  // namespace platform
