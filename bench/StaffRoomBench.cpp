// Room 2 of the real level with its staff board bought and 10 + 10 assistants hired, customers
// called by the stocked shelves and the player: one whole frame (game logic, physics, the crowd),
// against a bare DetourCrowd of as many agents on the same room's mesh stepped as the game steps
// its crowd (BareCrowd), in the same run.
#include <benchmark/benchmark.h>

#include "BareCrowd.h"

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "BenchLevel.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"

namespace {

using platform::NavCrowd;
using platform::NavMesh;
using platform::Vec3;

using bench::kFrame;
using bench::kShippedLevel;

void BM_Room2StaffFrame(benchmark::State& state) {
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    prefs->SetInt("LevelNumber", 2);
    prefs->SetInt("IsNoFirstGame", 1);
    prefs->SetInt("_Machine-Room2StaffBoardIsCreated", 1);
    prefs->SetInt("Room2StaffBoard_ShopAssistants", 10);
    prefs->SetInt("Room2StaffBoard_ProductionAssistants", 10);
    prefs->SetInt("Room2CashDesk_Cashiers", 1);
    platform::World world;
    world.SetPrefs(std::move(prefs));
    if (!platform::LevelLoader::LoadFile(world, kShippedLevel)) {
        state.SkipWithError("cannot load the level");
        return;
    }
    // A minute of play: everyone hired, the shelves stocked, customers coming and going.
    for (int i = 0; i < 60 * 60; ++i)
        world.Step(kFrame);
    const int agents = static_cast<int>(world.navCrowd().agentCount());

    // The bare crowd: as many agents on room 2's mesh, walking between random points.
    platform::NavMeshSurface* surface =
        world.Find("Level/Rooms")->GetComponent<platform::NavMeshSurface>();
    bench::BareCrowd bare(surface->navMesh(), agents, 11.0f, 11.0f);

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
BENCHMARK(BM_Room2StaffFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
