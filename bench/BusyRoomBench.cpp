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
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchLevel.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/MemoryPrefsStore.h"

namespace {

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
    // Room 3's walkers between random points of its floor.
    bench::BareCrowd::CompareFrames(state, world, 11.0f, 15.0f);
}
BENCHMARK(BM_BusyRoom3Frame)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
