// Level 1 played headless by its test script (tests/scripts/level1.json) from a fresh install, as
// `gadget_factory --headless --input tests/scripts/level1.json` plays it: fixed frames of 1/60 s,
// the progress in a real SQLite store, until the script has run out. Reports the game time played
// and how many times faster than real time it went, by CPU time ("speed") and by the clock on the
// wall ("wall_speed").
#include <benchmark/benchmark.h>

#include <memory>

#include "FreshInstall.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace {

using bench::kFrame;
using bench::kSourceDir;

void BM_Level1Headless(benchmark::State& state) {
    platform::UiSystem::RegisterScriptActions();
    platform::Joystick::RegisterScriptActions();
    platform::JoystickPathDriver::RegisterScriptActions();
    bench::FreshInstall install(state, "level1");
    for (auto _ : state) {
        state.PauseTiming();
        platform::InputScript script;
        if (!platform::InputScript::Load(kSourceDir + "/tests/scripts/level1.json", script)) {
            state.SkipWithError("cannot load the level's script");
            return;
        }
        std::unique_ptr<platform::World> world = install.NewWorld(false);
        if (!world)
            return;
        state.ResumeTiming();
        while (!script.Done()) {
            script.Update(*world);
            world->Step(kFrame);
        }
        state.PauseTiming();
        install.Played(*world);
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Level1Headless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
