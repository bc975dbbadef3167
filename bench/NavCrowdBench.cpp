// Crowd costs: a bare DetourCrowd step against the same agents walking as NavAgent components,
// where one iteration's agent work is one crowd step plus every transform following its agent. The
// agents walk between random points of a 60 x 60 floor set with machines, and are sent on to a new
// point whenever they arrive. Both crowds share NavCrowd's settings, so they walk alike.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/app/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"

namespace {

using platform::NavAgent;
using platform::NavCrowd;
using platform::NavMesh;
using platform::Vec3;
using platform::World;

// One crowd step a frame, as NavCrowd steps it: the two are compared step for step.
constexpr float kFrame = NavCrowd::kStep;
constexpr float kArrived = 0.5f;
constexpr int kWarmUpFrames = 120;

float Across(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The floor, its machines (a 4 x 4 grid of 3 x 3 boxes) and the random walk plan.
class Hall {
  public:
    Hall() : rng_(12345) {
        world_.BeginBuild();
        platform::GameObject* root = world_.CreateObject("Hall");
        surface_ = root->AddComponent<platform::NavMeshSurface>();
        Box(root, Vec3(0, -0.1f, 0), Vec3(60, 0.2f, 60), 0);
        for (int i = 0; i < 16; ++i) {
            const float x = -22.5f + 15.0f * static_cast<float>(i % 4);
            const float z = -22.5f + 15.0f * static_cast<float>(i / 4);
            Box(root, Vec3(x, 1, z), Vec3(3, 2, 3), 1);
        }
        world_.EndBuild();
    }

    bool built() const { return surface_->lastBuildStatus().ok(); }
    World& world() { return world_; }
    NavMesh& mesh() { return surface_->navMesh(); }

    // The next random walkable point (the same sequence for every Hall).
    Vec3 RandomPoint() {
        std::uniform_real_distribution<float> across(-29.0f, 29.0f);
        while (true) {
            const Vec3 p(across(rng_), 0.0f, across(rng_));
            if (auto onMesh = mesh().FindNearest(p, Vec3(0.2f, 1.0f, 0.2f)))
                return *onMesh;
        }
    }

  private:
    void Box(platform::GameObject* parent, Vec3 position, Vec3 size, int layer) {
        platform::GameObject* o = world_.CreateObject("Box", parent);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<platform::BoxCollider>();
        box->size = size;
        box->layer = layer;
    }

    World world_;
    platform::NavMeshSurface* surface_ = nullptr;
    std::mt19937 rng_;
};

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

void Request(dtCrowd& crowd, NavMesh& mesh, int index, const Vec3& target) {
    dtPolyRef ref = 0;
    Vec3 onMesh(0.0f);
    mesh.detourQuery()->findNearestPoly(&target.x, &NavMesh::kSearchExtents.x, &mesh.detourFilter(),
                                        &ref, &onMesh.x);
    crowd.requestMoveTarget(index, ref, &onMesh.x);
}

void BM_CrowdUpdateBare(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Hall hall;
    if (!hall.built()) {
        state.SkipWithError("the hall's mesh did not build");
        return;
    }
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    crowd->init(NavCrowd::kMaxAgents, NavCrowd::kMaxAgentRadius, hall.mesh().detourMesh());
    NavCrowd::Configure(*crowd);
    dtCrowdAgentParams params;
    NavCrowd::FillAgentParams(0.4f, 2.0f, 3.5f, 8.0f, 50, params);
    std::vector<Vec3> targets(count);
    for (int i = 0; i < count; ++i) {
        const Vec3 start = hall.RandomPoint();
        crowd->addAgent(&start.x, &params);
        targets[i] = hall.RandomPoint();
        Request(*crowd, hall.mesh(), i, targets[i]);
    }
    auto frame = [&] {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < count; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            if (Across(Vec3(p[0], p[1], p[2]), targets[i]) < kArrived) {
                targets[i] = hall.RandomPoint();
                Request(*crowd, hall.mesh(), i, targets[i]);
            }
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdUpdateBare)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdateThroughAgents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Hall hall;
    if (!hall.built()) {
        state.SkipWithError("the hall's mesh did not build");
        return;
    }
    std::vector<NavAgent*> agents(count);
    std::vector<Vec3> targets(count);
    for (int i = 0; i < count; ++i) {
        platform::GameObject* o = hall.world().CreateObject("Walker");
        o->transform().SetPosition(hall.RandomPoint());
        agents[i] = o->AddComponent<NavAgent>();
        targets[i] = hall.RandomPoint();
        agents[i]->SetDestination(targets[i]);
    }
    NavCrowd& crowd = hall.world().navCrowd();
    auto frame = [&] {
        crowd.Update(kFrame);
        for (int i = 0; i < count; ++i) {
            if (Across(agents[i]->transform().position(), targets[i]) < kArrived) {
                targets[i] = hall.RandomPoint();
                agents[i]->SetDestination(targets[i]);
            }
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdUpdateThroughAgents)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
