// Frame costs of drawing the game offscreen: room 1 of the real level with every machine bought,
// started as a returning player sees it (the overlay with its counters open), at the phone sizes
// 540 × 960 and 1080 × 1920. Each iteration draws a whole frame (3D pass, interface) and waits for
// the GPU.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "core/GameController.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRenderer.h"
#include "ui/Popup.h"

namespace {

using bench::kFrame;
using bench::kShippedLevel;
using bench::kSourceDir;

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
        config.modelsFolder = kSourceDir + "/content/models";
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
        if (platform::Status s = platform::LevelLoader::LoadFile(world, kShippedLevel); !s) {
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

namespace {

// A frame of room 1 under a half-covering full-screen fade (the curtain between rooms): the
// interface drawn with one program per shape (1) or the single all-branches program with whole
// atlas uploads and faces baked on first use (0), in one run.
void BM_FadedRoom1(benchmark::State& state) {
    Room1 room(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!room.window) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    const bool split = state.range(2) != 0;
    room.window->uiRenderer().SetOptions({!split, !split});
    room.window->SetBakeFacesAhead(split);
    if (platform::GameObject* fade = room.world.Find("UI/FadeImage")) {
        fade->SetActive(true);
        if (auto* image = fade->GetComponent<platform::UiImage>())
            image->SetColor(platform::Vec4(0.0f, 0.0f, 0.0f, 0.5f));
    }
    room.window->Draw(kFrame);
    room.window->Finish();
    for (auto _ : state) {
        room.window->Draw(kFrame);
        room.window->Finish();
    }
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) +
                   (split ? " split" : " one program"));
    state.counters["draw_calls"] = room.window->uiRenderer().drawCalls();
}
BENCHMARK(BM_FadedRoom1)
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// Twenty seconds of room 1 played frame by frame, each frame stepped, drawn and finished, with
// the upgrade popup opening at 5 s (its texts' sizes appear for the first time) and the full
// screen fading in and out between 10 and 12 s. Old (0): one interface program, the whole atlas
// uploaded after a bake, faces baked on first use, one scene program for every pattern with the
// opaques in mesh order; new (1): one program per shape, the baked rows uploaded, every face baked
// before the first frame, a scene program per pattern with the patterned floor and walls last;
// 2: new, but text outlines read on a ring of eight atlas reads, as before the atlas kept its
// letters' edge distances.
// Counters in milliseconds: the median and the 99th percentile of the frames after the first
// second, and the slowest of them.
// The popup stays open to the end, so three frames in four counted here draw its panel, fourteen
// rows, buttons and outlined texts (about twice the screen in blended pixels) over the room: the
// median is that of a frame with the popup open, about twice FrameTimes' room 1, which has none.
void BM_PlayRoom1Frames(benchmark::State& state) {
    const bool split = state.range(2) != 0;
    const bool ring = state.range(2) != 1;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        Room1 room(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        if (!room.window) {
            state.SkipWithError(room.error.c_str());
            return;
        }
        room.window->uiRenderer().SetOptions({!split, !split, ring});
        room.window->sceneRenderer().SetOptions({split, split});
        room.window->SetBakeFacesAhead(split);
        platform::GameObject* fade = room.world.Find("UI/FadeImage");
        platform::UiImage* fadeImage =
            fade != nullptr ? fade->GetComponent<platform::UiImage>() : nullptr;
        state.ResumeTiming();
        frames.clear();
        constexpr int kFrames = 20 * 60;
        for (int i = 0; i < kFrames; ++i) {
            const double t = i * static_cast<double>(kFrame);
            if (i == 5 * 60) {
                if (auto* popup = room.world.Find("UI/Room1UpgradePopup")) {
                    if (auto* p = popup->GetComponent<gf::Popup>())
                        p->OpenPopup();
                }
            }
            if (fadeImage != nullptr && t >= 10.0 && t < 12.0) {
                fade->SetActive(true);
                const float a = static_cast<float>(1.0 - std::abs(t - 11.0));
                fadeImage->SetColor(platform::Vec4(0.0f, 0.0f, 0.0f, a));
            }
            const auto start = std::chrono::steady_clock::now();
            room.world.Step(kFrame);
            room.window->Draw(kFrame);
            room.window->Finish();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (t >= 1.0)
                frames.push_back(took.count());
        }
    }
    std::sort(frames.begin(), frames.end());
    if (frames.empty())
        return;
    const auto at = [&](double q) {
        return frames[std::min(frames.size() - 1, static_cast<std::size_t>(q * frames.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frames.back();
    state.SetLabel(std::string(!split ? "old"
                               : ring ? "new, ring outline"
                                      : "new") +
                   " " + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}
BENCHMARK(BM_PlayRoom1Frames)
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// CPU time of every thread of the process (the software renderer's among them), in ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The interface pass alone, drawn again and again over one frame of room 1 and waited for: the
// HUD and the world labels (popup 0) or with the upgrade popup open over them (1), every quad
// shaded (hiding 0) or what opaque quads cover left out (1, as the game draws). Besides the
// wall time, the CPU time of the whole process per pass (the software renderer's threads with
// it), which a busy machine disturbs less.
void BM_UiPassRoom1(benchmark::State& state) {
    Room1 room(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!room.window) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    const bool popup = state.range(2) != 0;
    const bool hiding = state.range(3) != 0;
    platform::UiRenderer::Options options;
    options.noHiding = !hiding;
    room.window->uiRenderer().SetOptions(options);
    if (popup) {
        if (auto* object = room.world.Find("UI/Room1UpgradePopup")) {
            if (auto* p = object->GetComponent<gf::Popup>())
                p->OpenPopup();
        }
        for (int i = 0; i < 60; ++i)
            room.world.Step(kFrame);
    }
    room.window->Draw(kFrame);
    room.window->Finish();
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        room.window->uiRenderer().Draw(room.window->uiList(), nullptr, width, height);
        room.window->Finish();
    }
    state.counters["process_cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    if (const char* folder = std::getenv("GF_BENCH_SCREENSHOTS")) {
        const std::string file = std::string(folder) + "/BM_UiPassRoom1_" +
                                 (popup ? "popup" : "hud") + (hiding ? "" : "_no_hiding") + ".png";
        if (platform::Status s = room.window->SaveScreenshot(file); !s)
            state.SkipWithError(s.message().c_str());
    }
    state.SetLabel(std::string(popup ? "popup" : "hud") + (hiding ? "" : ", every quad shaded"));
    state.counters["hidden"] = room.window->uiRenderer().stats().hidden;
    state.counters["draw_calls"] = room.window->uiRenderer().drawCalls();
    state.counters["vertices"] = static_cast<double>(room.window->uiList().vertices().size());
}
BENCHMARK(BM_UiPassRoom1)
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 0, 1})
    ->Args({1080, 1920, 1, 0})
    ->Args({1080, 1920, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
