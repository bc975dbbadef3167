// Room 2 of the real level with its staff board bought and 10 + 10 assistants hired, customers
// called by the stocked shelves and the player: one whole frame (game logic, physics, the crowd),
// against a bare DetourCrowd of as many agents on the same room's mesh stepped as the game steps
// its crowd (BareCrowd), in the same run.
#include <benchmark/benchmark.h>

#include "BareCrowd.h"

#include <memory>
#include <string>

#include "BenchLevel.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/MemoryPrefsStore.h"

namespace {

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
    // Room 2's walkers between random points of its floor.
    bench::BareCrowd::CompareFrames(state, world, 11.0f, 11.0f);
}
BENCHMARK(BM_Room2StaffFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
