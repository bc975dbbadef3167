// Level 1 played headless by its test script (tests/scripts/level1.json) from a fresh install, as
// `gadget_factory --headless --input tests/scripts/level1.json` plays it: fixed frames of 1/60 s,
// the progress in a real SQLite store, until the script has run out. Reports the game time played
// and how many times faster than real time it went ("speed").
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchLevel.h"
#include "core/GameVariables.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/SqlitePrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace {

using bench::kFrame;
using bench::kShippedLevel;
using bench::kSourceDir;

void BM_Level1Headless(benchmark::State& state) {
    platform::UiSystem::RegisterScriptActions();
    platform::Joystick::RegisterScriptActions();
    platform::JoystickPathDriver::RegisterScriptActions();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gf-bench-level1-" + std::to_string(::getpid()));
    double gameSeconds = 0.0;
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto world = std::make_unique<platform::World>();
        world->SetPrefs(platform::SqlitePrefsStore::Open((dir / "prefs.sqlite").string(), nullptr));
        platform::InputScript script;
        if (!platform::InputScript::Load(kSourceDir + "/tests/scripts/level1.json", script) ||
            !platform::LevelLoader::LoadFile(*world, kShippedLevel)) {
            state.SkipWithError("cannot load the level or its script");
            return;
        }
        state.ResumeTiming();
        while (!script.Done()) {
            script.Update(*world);
            world->Step(kFrame);
        }
        state.PauseTiming();
        gameSeconds += world->time().time();
        level = gf::GameVariables::Instance()->LevelNumber();
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["speed"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["level"] = level;
}
BENCHMARK(BM_Level1Headless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
