// Navigation mesh costs: baking a room when it is switched on, and path queries on the result.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/app/World.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::NavMeshSurface;
using platform::Vec3;
using platform::World;

constexpr int kFloorLayer = 0;
constexpr int kObstacleLayer = 1;

// A floor of `width` x `depth` metres with `furniture` boxes of a few kinds in rows (every fifth
// one turned), plus walls round the edge for the room.
class BakedHall {
  public:
    BakedHall(float width, float depth, int furniture, bool walls) {
        world_.BeginBuild();
        GameObject* root = world_.CreateObject("Room");
        surface_ = root->AddComponent<NavMeshSurface>();
        surface_->buildOnAwake = false;
        Box(root, Vec3(0, -0.1f, 0), Vec3(width, 0.2f, depth), 0.0f, kFloorLayer);
        if (walls) {
            Box(root, Vec3(0, 1.5f, depth * 0.5f), Vec3(width, 3, 0.3f), 0.0f, kObstacleLayer);
            Box(root, Vec3(0, 1.5f, -depth * 0.5f), Vec3(width, 3, 0.3f), 0.0f, kObstacleLayer);
            Box(root, Vec3(width * 0.5f, 1.5f, 0), Vec3(0.3f, 3, depth), 0.0f, kObstacleLayer);
            Box(root, Vec3(-width * 0.5f, 1.5f, 0), Vec3(0.3f, 3, depth), 0.0f, kObstacleLayer);
        }
        const Vec3 kinds[3] = {Vec3(2.5f, 2, 2.5f), Vec3(4, 2.2f, 0.8f), Vec3(1.6f, 0.8f, 0.9f)};
        const int columns = 5;
        const int rows = (furniture + columns - 1) / columns;
        for (int i = 0; i < furniture; ++i) {
            const int column = i % columns;
            const int row = i / columns;
            const Vec3 size = kinds[i % 3];
            const float x = width * ((static_cast<float>(column) + 0.5f) / columns - 0.5f);
            const float z = depth * ((static_cast<float>(row) + 0.5f) / rows - 0.5f);
            Box(root, Vec3(x, size.y * 0.5f, z), size, i % 5 == 4 ? 30.0f : 0.0f, kObstacleLayer);
        }
        world_.EndBuild();
    }

    NavMeshSurface& surface() { return *surface_; }

  private:
    void Box(GameObject* parent, Vec3 position, Vec3 size, float yaw, int layer) {
        GameObject* o = world_.CreateObject("Box", parent);
        o->transform().SetPosition(position);
        o->transform().SetRotation(platform::QuatFromEulerDegrees(Vec3(0, yaw, 0)));
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->layer = layer;
    }

    World world_;
    NavMeshSurface* surface_ = nullptr;
};

void Bake(benchmark::State& state, BakedHall& hall) {
    if (!hall.surface().BuildNavMesh()) {
        state.SkipWithError(hall.surface().lastBuildStatus().message().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hall.surface().BuildNavMesh().ok());
    state.counters["polygons"] = hall.surface().navMesh().polygonCount();
}

// A room of the game: 30 x 40 with walls and 21 machines, shelves and desks.
void BM_BakeRoomNavMesh(benchmark::State& state) {
    BakedHall hall(30, 40, 21, true);
    Bake(state, hall);
}
BENCHMARK(BM_BakeRoomNavMesh)->Unit(benchmark::kMillisecond);

// 100 x 100 with 50 boxes, to compare with the measured figures in the toolchain notes.
void BM_BakeLargeFloorNavMesh(benchmark::State& state) {
    BakedHall hall(100, 100, 50, false);
    Bake(state, hall);
}
BENCHMARK(BM_BakeLargeFloorNavMesh)->Unit(benchmark::kMillisecond);

// Corner to corner across the game room, round the furniture.
void BM_FindPathAcrossRoom(benchmark::State& state) {
    BakedHall hall(30, 40, 21, true);
    if (!hall.surface().BuildNavMesh()) {
        state.SkipWithError(hall.surface().lastBuildStatus().message().c_str());
        return;
    }
    platform::NavMesh& mesh = hall.surface().navMesh();
    std::vector<Vec3> corners;
    if (!mesh.FindPath(Vec3(-13, 0, -18), Vec3(13, 0, 18), corners)) {
        state.SkipWithError("no path across the room");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.FindPath(Vec3(-13, 0, -18), Vec3(13, 0, 18), corners));
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_FindPathAcrossRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
