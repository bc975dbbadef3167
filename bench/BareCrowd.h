// The reference of the room benchmarks: a bare DetourCrowd with as many agents as a room's crowd,
// on the same room's mesh, walking between random points of a floor rectangle, stepped as the game
// steps its own crowd (NavCrowd::kStep, every other frame of 1/60 s). Timing a frame of it against
// a frame of the world gives what the game adds to the crowd; CompareFrames does it for a room.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "BenchLevel.h"
#include "platform/app/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/GameObject.h"

namespace bench {

class BareCrowd {
  public:
    // `agents` walkers on `mesh` between random points with |x| <= halfX and |z| <= halfZ.
    BareCrowd(platform::NavMesh& mesh, int agents, float halfX, float halfZ)
        : mesh_(mesh), agents_(agents), acrossX_(-halfX, halfX), acrossZ_(-halfZ, halfZ) {
        crowd_.reset(dtAllocCrowd());
        crowd_->init(platform::NavCrowd::kMaxAgents, platform::NavCrowd::kMaxAgentRadius,
                     mesh.detourMesh());
        platform::NavCrowd::Configure(*crowd_);
        dtCrowdAgentParams params;
        platform::NavCrowd::FillAgentParams(0.4f, 2.0f, 3.0f, 12.0f, 50, params);
        for (int i = 0; i < agents; ++i) {
            const platform::Vec3 start(acrossX_(rng_), 0, acrossZ_(rng_));
            crowd_->addAgent(&start.x, &params);
            Send(i);
        }
    }

    // One frame of the game: the crowd steps on every other one, and a walker is sent on anew.
    void Frame() {
        if (++frames_ % 2 == 0) {
            crowd_->update(platform::NavCrowd::kStep, nullptr);
            if (agents_ > 0)
                Send(frames_ / 2 % agents_);
        }
    }

    // The room benchmarks' measure on a loaded `world`: a minute of play first (everyone hired,
    // the shelves stocked, customers coming and going), then each iteration times a frame of the
    // world and a frame of a bare crowd of as many agents on the rooms' mesh, walking within
    // |x| <= halfX, |z| <= halfZ. Reports agents, frame_us, bare_crowd_us and their ratio.
    static void CompareFrames(benchmark::State& state, platform::World& world, float halfX,
                              float halfZ) {
        for (int i = 0; i < 60 * 60; ++i)
            world.Step(kFrame);
        const int agents = static_cast<int>(world.navCrowd().agentCount());
        platform::NavMeshSurface* surface =
            world.Find("Level/Rooms")->GetComponent<platform::NavMeshSurface>();
        BareCrowd bare(surface->navMesh(), agents, halfX, halfZ);

        using Clock = std::chrono::steady_clock;
        double gameSeconds = 0.0, bareSeconds = 0.0;
        int frames = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            world.Step(kFrame);
            const auto t1 = Clock::now();
            bare.Frame();
            const auto t2 = Clock::now();
            gameSeconds += std::chrono::duration<double>(t1 - t0).count();
            bareSeconds += std::chrono::duration<double>(t2 - t1).count();
            ++frames;
        }
        state.counters["agents"] = agents;
        state.counters["frame_us"] = 1e6 * gameSeconds / frames;
        state.counters["bare_crowd_us"] = 1e6 * bareSeconds / frames;
        state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
    }

  private:
    struct Deleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };

    void Send(int index) {
        const platform::Vec3 target(acrossX_(rng_), 0, acrossZ_(rng_));
        dtPolyRef ref = 0;
        platform::Vec3 onMesh(0.0f);
        mesh_.detourQuery()->findNearestPoly(&target.x, &platform::NavMesh::kSearchExtents.x,
                                             &mesh_.detourFilter(), &ref, &onMesh.x);
        crowd_->requestMoveTarget(index, ref, &onMesh.x);
    }

    platform::NavMesh& mesh_;
    int agents_;
    std::unique_ptr<dtCrowd, Deleter> crowd_;
    std::mt19937 rng_{7};
    std::uniform_real_distribution<float> acrossX_;
    std::uniform_real_distribution<float> acrossZ_;
    int frames_ = 0;
};

}  // namespace bench
