// Level 1 played headless by the automatic player from a fresh install, as
// `gadget_factory --headless --autoplay` plays it: fixed frames of 1/60 s, the progress in a real
// SQLite store and the analytics queue in the data folder, until the level number rises. Reports
// the game time played and how many times faster than real time it went ("speed"; at least 2,000
// is the aim).
#include <benchmark/benchmark.h>

#include <memory>

#include "FreshInstall.h"
#include "autoplay/AutoPlayer.h"
#include "platform/app/World.h"

namespace {

using bench::kFrame;
// Far more than level 1 takes: a player that stopped playing ends the run as an error.
constexpr double kLongest = 3600.0;

void BM_AutoplayLevel1Headless(benchmark::State& state) {
    bench::FreshInstall install(state, "autoplay");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::World> world = install.NewWorld(true);
        if (!world)
            return;
        auto player = std::make_unique<gf::AutoPlayer>();
        state.ResumeTiming();
        while (player->reachedLevel() < 2 && world->time().time() < kLongest) {
            player->Update(*world);
            world->Step(kFrame);
        }
        state.PauseTiming();
        const int level = install.Played(*world);
        player.reset();
        world.reset();
        state.ResumeTiming();
        if (level < 2) {
            state.SkipWithError("the automatic player did not finish level 1");
            break;
        }
    }
}
BENCHMARK(BM_AutoplayLevel1Headless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
