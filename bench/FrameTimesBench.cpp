// How evenly frames come, as a player sees them: a room of the real level with every machine
// bought is played for 20 s of game time at 60 frames a second, offscreen at 1080 × 1920, each
// frame stepped, drawn and finished (the GPU done with it) and timed alone. Reports the median,
// the 99th percentile and the worst frame after the first second, in milliseconds.
//
// With GF_BENCH_BASELINE_CONTENT naming another content folder (an older game.json with its
// files), the same rooms are also played from it in the same run, two rounds each, taking turns
// with the shipped look: `taskset -c 0,1 gf_bench --benchmark_filter=FrameTimes`. The shipped
// look is also played with the renderer as it was before its fill-rate savings ("old_renderer":
// one scene program for every pattern, opaques in mesh order), and with its 3D pass drawn at
// three quarters of the width and height and stretched ("scene_at_75"), and with text outlines
// read on a ring of eight atlas reads as before the atlas kept edge distances ("ring_outline"),
// taking turns. With
// GF_BENCH_SCREENSHOTS naming a folder, each run's last frame is written there as a PNG, to see
// what was measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "core/GameController.h"
#include "core/GameVariables.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiRenderer.h"

namespace {

using bench::kFrame;
using bench::kSourceDir;
constexpr int kFrames = 20 * 60;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The machines of each room, every one bought in the runs.
const std::vector<std::vector<const char*>> kMachines = {
    {"Room1RedComponentMachine", "Room1WatchMachine", "Room1WatchShelf", "Room1CashDesk",
     "Room1GamepadMachine", "Room1GreenComponentMachine", "Room1GamepadShelf", "Room1Bank"},
    {},
    {"Room3BlueComponentMachine", "Room3HeadphonesMachine", "Room3HeadphonesShelf", "Room3CashDesk",
     "Room3SmartphoneMachine", "Room3OrangeComponentMachine", "Room3SmartphoneShelf", "Room3Bank",
     "Room3StaffBoard", "Room3DeliveryMachine"},
};

void PlayRoom(benchmark::State& state, const std::string& content, int room,
              platform::SceneRenderer::Options options, platform::UiRenderer::Options ui,
              const std::string& name) {
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (auto _ : state) {
        platform::World world;
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        prefs->SetInt(gf::GameController::IsNoFirstGameSaveKey, 1);
        prefs->SetInt(gf::GameVariables::LevelNumberSaveKey, room);
        for (const char* machine : kMachines[static_cast<std::size_t>(room - 1)]) {
            prefs->SetInt(std::string("_Machine-") + machine + "IsOpen", 1);
            prefs->SetInt(std::string("_Machine-") + machine + "IsCreated", 1);
        }
        world.SetPrefs(std::move(prefs));
        // The window goes before the world: it detaches from it.
        platform::GameWindowConfig config;
        config.window.width = kWidth;
        config.window.height = kHeight;
        config.window.offscreen = true;
        config.modelsFolder = content + "/models";
        std::string error, warning;
        std::unique_ptr<platform::GameWindow> window =
            platform::GameWindow::Open(config, error, warning);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        window->sceneRenderer().SetOptions(options);
        window->uiRenderer().SetOptions(ui);
        window->Attach(world);
        if (platform::Status s = platform::LevelLoader::LoadFile(world, content + "/game.json");
            !s) {
            state.SkipWithError(s.message().c_str());
            return;
        }
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(kFrame);
            window->Draw(kFrame);
            window->Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        if (const char* folder = std::getenv("GF_BENCH_SCREENSHOTS")) {
            std::string file = name;
            std::replace(file.begin(), file.end(), '/', '_');
            if (platform::Status s =
                    window->SaveScreenshot(std::string(folder) + "/" + file + ".png");
                !s) {
                state.SkipWithError(s.message().c_str());
                return;
            }
        }
    }
    if (ms.size() < 61)
        return;
    const double worstLater = *std::max_element(ms.begin() + 60, ms.end());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_after_1s_ms"] = worstLater;
}

void Register(const std::string& label, const std::string& content, int room, int round,
              platform::SceneRenderer::Options options = {},
              platform::UiRenderer::Options ui = {}) {
    const std::string name = "BM_FrameTimes/room" + std::to_string(room) + "/" + label + "/round" +
                             std::to_string(round);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [content, room, options, ui, name](benchmark::State& state) {
                                     PlayRoom(state, content, room, options, ui, name);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Baseline and shipped runs take turns, so that a busy machine weighs on both alike.
const int kRegistered = [] {
    const char* baseline = std::getenv("GF_BENCH_BASELINE_CONTENT");
    const std::string shipped = kSourceDir + "/content";
    for (int room : {1, 3}) {
        for (int round = 1; round <= (baseline ? 2 : 1); ++round) {
            if (baseline)
                Register("baseline", baseline, room, round);
            Register("shipped_old_renderer", shipped, room, round, {false, false, 1.0f});
            Register("shipped", shipped, room, round);
            Register("shipped_scene_at_75", shipped, room, round, {true, true, 0.75f});
            Register("shipped_ring_outline", shipped, room, round, {}, {false, false, true});
        }
    }
    return 0;
}();

}  // namespace
