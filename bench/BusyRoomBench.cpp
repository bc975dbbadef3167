// Room 3 of the real level with every machine bought and its staff board hiring far past its
// usual limit, so that customers and assistants walk their real cycles by the dozen: one whole
// frame (game logic, physics, the crowd, piles and labels) against a bare DetourCrowd of as many
// agents on the same room's mesh stepped as often as the game's crowd steps (every other frame),
// in the same run. The argument is the number of walkers wanted: the board hires that many less
// the dozen or so customers a stocked room 3 has on its floor, and `agents` counts everyone in the
// crowd.
#include <benchmark/benchmark.h>

#include "BareCrowd.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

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
using bench::kSourceDir;

// The level file with the staff board's limits raised to `limit`: its templates, read from their
// own file, written into it in place of its include.
nlohmann::json LevelWithStaffLimit(int limit) {
    std::ifstream levelFile(kShippedLevel);
    nlohmann::json level = nlohmann::json::parse(levelFile, nullptr, false);
    std::ifstream templatesFile(kSourceDir + "/content/templates.json");
    const nlohmann::json templates = nlohmann::json::parse(templatesFile, nullptr, false);
    if (level.is_discarded() || templates.is_discarded())
        return nlohmann::json::value_t::discarded;
    level.erase("include");
    level["templates"] = templates["templates"];
    for (auto& child : level["templates"]["StaffBoard"]["children"]) {
        if (child["name"] == "ShopAssistants" || child["name"] == "ProductionAssistants")
            child["components"][0]["_maxValue"] = limit;
    }
    return level;
}

void BM_BusyRoom3Frame(benchmark::State& state) {
    constexpr int kCustomersOnTheFloor = 12;
    const int hired = std::max(2, static_cast<int>(state.range(0)) - kCustomersOnTheFloor);
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    prefs->SetInt("LevelNumber", 3);
    prefs->SetInt("IsNoFirstGame", 1);
    for (const char* machine :
         {"Room3OrangeComponentMachine", "Room3SmartphoneMachine", "Room3SmartphoneShelf",
          "Room3Bank", "Room3StaffBoard", "Room3DeliveryMachine"}) {
        prefs->SetInt(std::string("_Machine-") + machine + "IsCreated", 1);
    }
    prefs->SetInt("Room3StaffBoard_ShopAssistants", hired / 2);
    prefs->SetInt("Room3StaffBoard_ProductionAssistants", hired - hired / 2);
    prefs->SetInt("Room3CashDesk_Cashiers", 1);
    platform::World world;
    world.SetPrefs(std::move(prefs));
    const nlohmann::json level = LevelWithStaffLimit(hired);
    if (level.is_discarded() || !platform::LevelLoader::LoadJson(world, level, kShippedLevel)) {
        state.SkipWithError("cannot load the level");
        return;
    }
    // A minute of play: everyone hired, the shelves stocked, customers coming and going.
    for (int i = 0; i < 60 * 60; ++i)
        world.Step(kFrame);
    const int agents = static_cast<int>(world.navCrowd().agentCount());

    // The bare crowd: as many agents on room 3's mesh, walking between random points.
    platform::NavMeshSurface* surface =
        world.Find("Level/Rooms")->GetComponent<platform::NavMeshSurface>();
    bench::BareCrowd bare(surface->navMesh(), agents, 11.0f, 15.0f);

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
BENCHMARK(BM_BusyRoom3Frame)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
