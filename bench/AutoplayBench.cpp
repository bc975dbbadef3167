// Level 1 played headless by the automatic player from a fresh install, as
// `gadget_factory --headless --autoplay` plays it: fixed frames of 1/60 s, the progress in a real
// SQLite store and the analytics queue in the data folder, until the level number rises. Reports
// the game time played and how many times faster than real time it went ("speed"; at least 2,000
// is the aim).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchLevel.h"
#include "autoplay/AutoPlayer.h"
#include "core/GameVariables.h"
#include "platform/app/JsonlAnalyticsClient.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/SqlitePrefsStore.h"

namespace {

using bench::kFrame;
using bench::kShippedLevel;
// Far more than level 1 takes: a player that stopped playing ends the run as an error.
constexpr double kLongest = 3600.0;

void BM_AutoplayLevel1Headless(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("gf-bench-autoplay-" + std::to_string(::getpid()));
    double gameSeconds = 0.0;
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto world = std::make_unique<platform::World>();
        world->SetPrefs(platform::SqlitePrefsStore::Open((dir / "prefs.sqlite").string(), nullptr));
        world->SetAnalytics(
            std::make_unique<platform::JsonlAnalyticsClient>(world->time(), dir.string()));
        if (!platform::LevelLoader::LoadFile(*world, kShippedLevel)) {
            state.SkipWithError("cannot load the level");
            return;
        }
        auto player = std::make_unique<gf::AutoPlayer>();
        state.ResumeTiming();
        while (player->reachedLevel() < 2 && world->time().time() < kLongest) {
            player->Update(*world);
            world->Step(kFrame);
        }
        state.PauseTiming();
        gameSeconds += world->time().time();
        level = gf::GameVariables::Instance()->LevelNumber();
        player.reset();
        world.reset();
        state.ResumeTiming();
        if (level < 2) {
            state.SkipWithError("the automatic player did not finish level 1");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["speed"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["level"] = level;
}
BENCHMARK(BM_AutoplayLevel1Headless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
