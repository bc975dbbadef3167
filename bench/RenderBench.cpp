// Frame costs of drawing the game offscreen: room 1 of the real level with every machine bought,
// started as a returning player sees it (the overlay with its counters open), at the phone sizes
// 540 × 960 and 1080 × 1920. Each iteration draws a whole frame (3D pass, interface) and waits for
// the GPU.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/GameController.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/MemoryPrefsStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kLevel = std::string(GF_BENCH_SOURCE_DIR) + "/content/game.json";

// The level loaded into a world attached to an offscreen window of the benchmark's size, played
// for a second and a half so the room is loaded and the overlay is open.
struct Room1 {
    std::unique_ptr<platform::GameWindow> window;
    platform::World world;
    std::string error;

    Room1(int width, int height) {
        platform::GameWindowConfig config;
        config.window.width = width;
        config.window.height = height;
        config.window.offscreen = true;
        config.modelsFolder = std::string(GF_BENCH_SOURCE_DIR) + "/content/models";
        std::string warning;
        window = platform::GameWindow::Open(config, error, warning);
        if (!window)
            return;
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        prefs->SetInt(gf::GameController::IsNoFirstGameSaveKey, 1);
        // Every machine of room 1 bought, as in the middle of the level.
        for (const char* machine :
             {"Room1RedComponentMachine", "Room1WatchMachine", "Room1WatchShelf", "Room1CashDesk",
              "Room1GamepadMachine", "Room1GreenComponentMachine", "Room1GamepadShelf",
              "Room1Bank"}) {
            prefs->SetInt(std::string("_Machine-") + machine + "IsOpen", 1);
            prefs->SetInt(std::string("_Machine-") + machine + "IsCreated", 1);
        }
        world.SetPrefs(std::move(prefs));
        window->Attach(world);
        if (platform::Status s = platform::LevelLoader::LoadFile(world, kLevel); !s) {
            error = s.message();
            window.reset();
            return;
        }
        for (int i = 0; i < 90; ++i)
            world.Step(kFrame);
    }
    ~Room1() {
        // The window goes first: it detaches from the world.
        window.reset();
    }
};

void SetSizeLabel(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}

void BM_DrawRoom1(benchmark::State& state) {
    Room1 room(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!room.window) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    room.window->Draw(kFrame);
    room.window->Finish();
    for (auto _ : state) {
        room.window->Draw(kFrame);
        room.window->Finish();
    }
    SetSizeLabel(state);
    state.counters["instances"] = static_cast<double>(room.window->sceneList().instanceCount());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawRoom1)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole frame as the window plays it: the world's step, then the drawing.
void BM_StepAndDrawRoom1(benchmark::State& state) {
    Room1 room(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!room.window) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    for (auto _ : state) {
        room.world.Step(kFrame);
        room.window->Draw(kFrame);
        room.window->Finish();
    }
    SetSizeLabel(state);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepAndDrawRoom1)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
