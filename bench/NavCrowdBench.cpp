// Crowd costs: a bare DetourCrowd step against the same agents walking as NavAgent components,
// where one iteration's agent work is one crowd step plus every transform following its agent. The
// agents walk between random points of a 60 x 60 floor set with machines, and are sent on to a new
// point whenever they arrive. Both crowds share NavCrowd's settings, so they walk alike.
//
// In the one hall, 500 agents stand five times as close as 100, and each agent has more neighbours
// to steer round: the "SameDensity" forms set one such block per 100 agents side by side, every
// agent walking within its own block, so that the per-agent figure compares like with like. Each
// reports the seconds per agent and step and the neighbours an agent steers round on average; the
// 10-agent form gives about what an agent costs with nobody near.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr float kCrowdStep = NavCrowd::kStep;
constexpr float kArrived = 0.5f;
constexpr int kWarmUpFrames = 120;

float Across(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

constexpr float kBlock = 60.0f;

// The floor, its machines (a 4 x 4 grid of 3 x 3 boxes in each 60 x 60 block, the blocks in a
// row along x) and the random walk plan.
class Hall {
  public:
    explicit Hall(int blocks = 1) : blocks_(blocks), rng_(12345) {
        world_.BeginBuild();
        platform::GameObject* root = world_.CreateObject("Hall");
        surface_ = root->AddComponent<platform::NavMeshSurface>();
        Box(root, Vec3(0, -0.1f, 0), Vec3(kBlock * static_cast<float>(blocks), 0.2f, kBlock), 0);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < 16; ++i) {
                const float x = BlockCentre(b) - 22.5f + 15.0f * static_cast<float>(i % 4);
                const float z = -22.5f + 15.0f * static_cast<float>(i / 4);
                Box(root, Vec3(x, 1, z), Vec3(3, 2, 3), 1);
            }
        }
        world_.EndBuild();
    }

    bool built() const { return surface_->lastBuildStatus().ok(); }
    World& world() { return world_; }
    NavMesh& mesh() { return surface_->navMesh(); }
    int blocks() const { return blocks_; }

    // The next random walkable point of a block (the same sequence for every Hall).
    Vec3 RandomPoint(int block = 0) {
        std::uniform_real_distribution<float> across(-29.0f, 29.0f);
        while (true) {
            const Vec3 p(BlockCentre(block) + across(rng_), 0.0f, across(rng_));
            if (auto onMesh = mesh().FindNearest(p, Vec3(0.2f, 1.0f, 0.2f)))
                return *onMesh;
        }
    }

  private:
    float BlockCentre(int block) const {
        return kBlock * (static_cast<float>(block) - 0.5f * static_cast<float>(blocks_ - 1));
    }

    void Box(platform::GameObject* parent, Vec3 position, Vec3 size, int layer) {
        platform::GameObject* o = world_.CreateObject("Box", parent);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<platform::BoxCollider>();
        box->size = size;
        box->layer = layer;
    }

    World world_;
    platform::NavMeshSurface* surface_ = nullptr;
    int blocks_;
    std::mt19937 rng_;
};

// The blocks of a hall for `agents` walkers: one per 100 when the density is kept, else one.
int Blocks(int agents, bool sameDensity) {
    return sameDensity ? std::max(1, (agents + 50) / 100) : 1;
}

// Counts the neighbours each agent steers round, over the timed steps.
class NeighbourCount {
  public:
    void Add(dtCrowd& crowd, int count) {
        for (int i = 0; i < count; ++i)
            neighbours_ += crowd.getAgent(i)->nneis;
        agentSteps_ += count;
    }
    double PerAgent() const {
        return agentSteps_ > 0 ? static_cast<double>(neighbours_) / agentSteps_ : 0.0;
    }

  private:
    long long neighbours_ = 0;
    long long agentSteps_ = 0;
};

// The per-agent counters (CPU seconds): per agent and step, and the neighbours an agent steers
// round on average.
void Report(benchmark::State& state, int count, const NeighbourCount* neighbours, int blocks) {
    state.counters["agents"] = count;
    state.counters["blocks"] = blocks;
    state.counters["per_agent"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (neighbours != nullptr)
        state.counters["neighbours"] = neighbours->PerAgent();
}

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
    Hall hall(Blocks(count, state.range(1) != 0));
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
        const Vec3 start = hall.RandomPoint(i % hall.blocks());
        crowd->addAgent(&start.x, &params);
        targets[i] = hall.RandomPoint(i % hall.blocks());
        Request(*crowd, hall.mesh(), i, targets[i]);
    }
    auto frame = [&] {
        crowd->update(kCrowdStep, nullptr);
        for (int i = 0; i < count; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            if (Across(Vec3(p[0], p[1], p[2]), targets[i]) < kArrived) {
                targets[i] = hall.RandomPoint(i % hall.blocks());
                Request(*crowd, hall.mesh(), i, targets[i]);
            }
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    NeighbourCount neighbours;
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        neighbours.Add(*crowd, count);
        state.ResumeTiming();
    }
    Report(state, count, &neighbours, hall.blocks());
}

void BM_CrowdUpdateThroughAgents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Hall hall(Blocks(count, state.range(1) != 0));
    if (!hall.built()) {
        state.SkipWithError("the hall's mesh did not build");
        return;
    }
    std::vector<NavAgent*> agents(count);
    std::vector<Vec3> targets(count);
    for (int i = 0; i < count; ++i) {
        platform::GameObject* o = hall.world().CreateObject("Walker");
        o->transform().SetPosition(hall.RandomPoint(i % hall.blocks()));
        agents[i] = o->AddComponent<NavAgent>();
        targets[i] = hall.RandomPoint(i % hall.blocks());
        agents[i]->SetDestination(targets[i]);
    }
    NavCrowd& crowd = hall.world().navCrowd();
    auto frame = [&] {
        crowd.Update(kCrowdStep);
        for (int i = 0; i < count; ++i) {
            if (Across(agents[i]->transform().position(), targets[i]) < kArrived) {
                targets[i] = hall.RandomPoint(i % hall.blocks());
                agents[i]->SetDestination(targets[i]);
            }
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    // The agents walk the bare crowd's plan: their neighbours are counted there.
    Report(state, count, nullptr, hall.blocks());
}

// 10 agents: about what an agent costs alone. Then 100 and 500 in the one hall, and with the
// density kept.
void CrowdSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"agents", "same_density"});
    b->Args({10, 0})->Args({100, 0})->Args({500, 0})->Args({100, 1})->Args({500, 1});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CrowdUpdateBare)->Apply(CrowdSizes);
BENCHMARK(BM_CrowdUpdateThroughAgents)->Apply(CrowdSizes);

}  // namespace
