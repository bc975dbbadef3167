#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"

namespace platform {
namespace {

template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Keeps Recast's last error line so a failed build can say what went wrong.
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR)
            lastError.assign(message, static_cast<std::size_t>(length));
    }
};

Status Failed(const BuildContext& ctx, const char* step) {
    std::string message = std::string("navigation mesh build failed: ") + step;
    if (!ctx.lastError.empty())
        message += " (" + ctx.lastError + ")";
    return Status::Error(message);
}

// The corners of a box; bit 0 of the index picks the +x side, bit 1 +y, bit 2 +z.
std::array<Vec3, 8> BoxCorners(const Vec3& center, const Quat& rotation, const Vec3& half) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                         (i & 4) ? half.z : -half.z);
        corners[i] = center + rotation * local;
    }
    return corners;
}

float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of up to 8 points, counter-clockwise (monotone chain); duplicates and
// collinear points are dropped.
int ConvexHull(std::array<Vec2, 8> points, std::array<Vec2, 8>& hull) {
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<Vec2, 17> chain{};
    int k = 0;
    for (const Vec2& p : points) {  // lower hull
        while (k >= 2 && Cross(chain[k - 2], chain[k - 1], p) <= 0.0f)
            --k;
        chain[k++] = p;
    }
    const int lower = k + 1;
    for (int i = 6; i >= 0; --i) {  // upper hull
        while (k >= lower && Cross(chain[k - 2], chain[k - 1], points[i]) <= 0.0f)
            --k;
        chain[k++] = points[i];
    }
    const int count = std::min(k - 1, 8);
    std::copy(chain.begin(), chain.begin() + count, hull.begin());
    return count;
}

// The first and last cell reaching into the range from `lo` or up to `hi` (touching is not enough).
int FirstCell(float lo, float origin, float cell) {
    return static_cast<int>(std::floor((lo - origin) / cell + 1e-4f));
}
int LastCell(float hi, float origin, float cell) {
    return static_cast<int>(std::ceil((hi - origin) / cell - 1e-4f)) - 1;
}

// How far simplified contours may stray from the voxel edges, in cells. Recast's usual 1.3 lets
// the edge around a machine cut its corners by most of the agent radius.
constexpr float kContourError = 0.8f;

// Cells to erode so the walkable area keeps the agent radius from walls and obstacles. Erosion
// measures a chamfer distance and simplification then cuts corners, both of which bring the
// edge closer than the eroded cells suggest; the extra third (and at least two cells) was tuned
// on rooms of rotated machines at cell sizes 0.15 to 0.4 and radii 0.2 to 1.
int ErosionCells(float agentRadius, float cellSize) {
    if (agentRadius <= 0.0f)
        return 0;
    const int cells = static_cast<int>(std::ceil((agentRadius / cellSize + 0.1f) * 4.0f / 3.0f));
    return std::max(cells, 2);
}

}  // namespace

bool NavMeshBuilder::Column::Overlaps(const Vec2& cell, float half) const {
    constexpr float kTouch = 1e-4f;  // cells that only touch the footprint stay free
    if (circleRadius > 0.0f) {
        const Vec2 nearest = glm::clamp(circleCenter, cell - Vec2(half), cell + Vec2(half));
        const Vec2 d = nearest - circleCenter;
        return d.x * d.x + d.y * d.y < (circleRadius - kTouch) * (circleRadius - kTouch);
    }
    if (hullCount < 3)
        return false;
    // Separating axes: the cell range already overlaps the footprint's bounds, so only the
    // footprint's edge normals are left to check.
    for (int i = 0; i < hullCount; ++i) {
        const Vec2& a = hull[i];
        const Vec2& b = hull[(i + 1) % hullCount];
        const Vec2 outward = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
        const float gap =
            glm::dot(cell - a, outward) - half * (std::fabs(outward.x) + std::fabs(outward.y));
        if (gap > -kTouch)
            return false;
    }
    return true;
}

void NavMeshBuilder::Clear() {
    floorVerts_.clear();
    obstacles_.clear();
}

void NavMeshBuilder::AddFloorTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    for (const Vec3* v : {&a, &b, &c})
        floorVerts_.insert(floorVerts_.end(), {v->x, v->y, v->z});
}

void NavMeshBuilder::AddFloorBox(const Vec3& center, const Quat& rotation, const Vec3& halfSize) {
    const std::array<Vec3, 8> corners = BoxCorners(center, rotation, halfSize);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            Vec3 outward(0.0f);
            outward[axis] = side ? 1.0f : -1.0f;
            if ((rotation * outward).y <= 1e-4f)
                continue;
            // The face's corners in order around it: the two other axes' bits as 00, 10, 11, 01.
            const int u = 1 << ((axis + 1) % 3);
            const int v = 1 << ((axis + 2) % 3);
            const int base = side ? (1 << axis) : 0;
            const Vec3& c0 = corners[base];
            const Vec3& c1 = corners[base | u];
            const Vec3& c2 = corners[base | u | v];
            const Vec3& c3 = corners[base | v];
            AddFloorTriangle(c0, c1, c2);
            AddFloorTriangle(c0, c2, c3);
        }
    }
}

void NavMeshBuilder::AddObstacleBox(const Vec3& center, const Quat& rotation,
                                    const Vec3& halfSize) {
    const std::array<Vec3, 8> corners = BoxCorners(center, rotation, halfSize);
    Column column;
    std::array<Vec2, 8> footprint;
    column.minY = column.maxY = corners[0].y;
    for (int i = 0; i < 8; ++i) {
        footprint[i] = Vec2(corners[i].x, corners[i].z);
        column.minY = std::min(column.minY, corners[i].y);
        column.maxY = std::max(column.maxY, corners[i].y);
    }
    column.hullCount = ConvexHull(footprint, column.hull);
    if (column.hullCount >= 3)
        obstacles_.push_back(column);
}

void NavMeshBuilder::AddObstacleSphere(const Vec3& center, float radius) {
    if (radius <= 0.0f)
        return;
    Column column;
    column.circleCenter = Vec2(center.x, center.z);
    column.circleRadius = radius;
    column.minY = center.y - radius;
    column.maxY = center.y + radius;
    obstacles_.push_back(column);
}

Status NavMeshBuilder::Validate(const NavMeshSettings& s) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) {
        return Status::Error("navigation mesh cell size and height must be positive");
    }
    if (!(s.agentHeight > 0.0f) || !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f)) {
        return Status::Error(
            "navigation agent height must be positive, radius and climb not negative");
    }
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) {
        return Status::Error("navigation agent slope must be from 0 to under 90 degrees");
    }
    if (ErosionCells(s.agentRadius, s.cellSize) >= 255 ||
        std::ceil(s.agentHeight / s.cellHeight) >= 255.0f ||
        std::floor(s.agentMaxClimb / s.cellHeight) >= 255.0f) {
        return Status::Error("navigation agent is too large for the cell size");
    }
    return Status::Ok();
}

std::uint64_t NavMeshBuilder::KeyOf(const rcConfig& cfg) const {
    // Everything the bake reads: its settings (cfg holds them all, with the bounds), the floors,
    // the obstacles, and the versions of this baker and of Detour's tile layout.
    NavMeshKey key;
    key.Add(NavMeshCache::kBakeFormat);
    key.Add(static_cast<int>(DT_NAVMESH_VERSION));
    key.Add(cfg);
    key.Add(floorVerts_.data(), floorVerts_.size() * sizeof(float));
    for (const Column& c : obstacles_) {
        key.Add(c.hull.data(), c.hull.size() * sizeof(Vec2));
        key.Add(c.hullCount);
        key.Add(c.circleCenter);
        key.Add(c.circleRadius);
        key.Add(c.minY);
        key.Add(c.maxY);
    }
    return key.value();
}

Status NavMeshBuilder::Build(const NavMeshSettings& s, NavMesh& out, NavMeshCache* cache) {
    if (Status valid = Validate(s); !valid)
        return valid;
    const int triangleCount = floorTriangleCount();
    if (triangleCount == 0)
        return Status::Error("no floor to build the navigation mesh on");

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = ErosionCells(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = kContourError;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(floorVerts_.data(), triangleCount * 3, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // headroom over the highest floor
    // Counted in doubles first: a huge floor would overflow Recast's integer cell counts.
    const double across = (cfg.bmax[0] - cfg.bmin[0]) / static_cast<double>(cfg.cs) + 0.5;
    const double deep = (cfg.bmax[2] - cfg.bmin[2]) / static_cast<double>(cfg.cs) + 0.5;
    if (!(across * deep <= static_cast<double>(kMaxCells))) {
        return Status::Error("the floor is too large for the navigation cell size (" +
                             std::to_string(static_cast<long long>(across)) + " x " +
                             std::to_string(static_cast<long long>(deep)) + " cells)");
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        return Status::Error("the floor is smaller than one navigation cell");
    }

    const std::uint64_t key = cache ? KeyOf(cfg) : 0;
    if (cache && cache->Find(key, cached_)) {
        auto* data =
            static_cast<unsigned char*>(dtAlloc(static_cast<int>(cached_.size()), DT_ALLOC_PERM));
        if (data == nullptr)
            return Status::Error("out of memory for the navigation mesh");
        std::memcpy(data, cached_.data(), cached_.size());
        if (out.Adopt(data, static_cast<int>(cached_.size()), cfg.ch))
            return Status::Ok();
        // Rejected by Detour: baked again below, and kept anew.
    }

    BuildContext ctx;
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return Failed(ctx, "heightfield");
    }

    // Floors, walkable where they are flat enough (either winding).
    floorAreas_.resize(static_cast<std::size_t>(triangleCount));
    const float minUp = std::cos(glm::radians(s.agentMaxSlope));
    for (int i = 0; i < triangleCount; ++i) {
        const float* v = &floorVerts_[static_cast<std::size_t>(i) * 9];
        const Vec3 a(v[0], v[1], v[2]);
        const Vec3 n = glm::cross(Vec3(v[3], v[4], v[5]) - a, Vec3(v[6], v[7], v[8]) - a);
        const float length = glm::length(n);
        floorAreas_[i] =
            length > 0.0f && std::fabs(n.y) > minUp * length ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, floorVerts_.data(), floorAreas_.data(), triangleCount, *solid,
                              cfg.walkableClimb)) {
        return Failed(ctx, "floors");
    }

    // Obstacles after the floors, as solid columns: a span merging with the floor under it keeps
    // the obstacle's unwalkable top, so nothing under or on a machine can be stood on.
    for (const Column& column : obstacles_) {
        const int top = static_cast<int>(std::ceil((column.maxY - cfg.bmin[1]) / cfg.ch));
        if (top <= 0)
            continue;  // under every floor
        const int bottom =
            std::clamp(static_cast<int>(std::floor((column.minY - cfg.bmin[1]) / cfg.ch)), 0,
                       RC_SPAN_MAX_HEIGHT - 1);
        const int clampedTop = std::clamp(top, bottom + 1, RC_SPAN_MAX_HEIGHT);
        Vec2 lo = column.circleCenter - Vec2(column.circleRadius);
        Vec2 hi = column.circleCenter + Vec2(column.circleRadius);
        if (column.circleRadius <= 0.0f) {
            lo = hi = column.hull[0];
            for (int i = 1; i < column.hullCount; ++i) {
                lo = glm::min(lo, column.hull[i]);
                hi = glm::max(hi, column.hull[i]);
            }
        }
        // Every cell the footprint reaches into, so the obstacle is covered completely.
        const int x0 = std::max(FirstCell(lo.x, cfg.bmin[0], cfg.cs), 0);
        const int x1 = std::min(LastCell(hi.x, cfg.bmin[0], cfg.cs), cfg.width - 1);
        const int z0 = std::max(FirstCell(lo.y, cfg.bmin[2], cfg.cs), 0);
        const int z1 = std::min(LastCell(hi.y, cfg.bmin[2], cfg.cs), cfg.height - 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 cell(cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs,
                                cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs);
                if (!column.Overlaps(cell, 0.5f * cfg.cs))
                    continue;
                if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(bottom),
                               static_cast<unsigned short>(clampedTop), RC_NULL_AREA,
                               cfg.walkableClimb)) {
                    return Failed(ctx, "obstacles");
                }
            }
        }
    }

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return Failed(ctx, "compact heightfield");
    }
    solid.reset();
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
        return Failed(ctx, "agent radius");
    }
    // Monotone partitioning: the fastest of Recast's partitionings and needs no distance field.
    // It gives long thin polygons on open floors, which the straightened paths do not mind.
    if (!rcBuildRegionsMonotone(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Failed(ctx, "regions");
    }
    ContoursPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Failed(ctx, "contours");
    }
    if (contours->nconts == 0) {
        return Status::Error("nothing is walkable: obstacles or the agent's size cover the floor");
    }
    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return Failed(ctx, "polygons");
    }
    if (polys->npolys == 0) {
        return Status::Error("nothing is walkable: obstacles or the agent's size cover the floor");
    }
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return Failed(ctx, "detail mesh");
    }
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? NavMesh::kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    // Voxels round surfaces up by as much as a cell height (a whole one for the lowest floor and
    // any floor a whole number of cells above it); lowering the mesh by a cell puts it on them.
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    for (int i = 0; i < detail->nverts; ++i)
        detail->verts[i * 3 + 1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Status::Error("navigation mesh build failed: the mesh is too large for one tile");
    }
    if (cache) {
        // A mesh that cannot be kept is baked again next time; the bake itself went well.
        (void)cache->Keep(key, data, static_cast<std::size_t>(dataSize));
    }
    return out.Adopt(data, dataSize, cfg.ch);
}

}  // namespace platform
