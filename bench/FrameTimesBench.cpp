// How evenly frames come, as a player sees them: a room of the real level with every machine
// bought (room 3 also with every assistant hired) is played for 20 s of game time at 60 frames a
// second, offscreen at 1080 × 1920, each frame stepped, drawn and shown as the game does
// (GameWindow::RenderAndPresent, without the display's pacing), finished (the GPU done with it) and
// timed alone. The shipped runs let the window pick the 3D pass's render scale from the frames'
// cost as the game does and report the scale it ended at (render_scale) and how often it changed
// (scale_changes), and every run the meshes drawn in its last frame (instances). Reports the median
// and the 99th percentile of all the frames, the 99th percentile and the worst of the frames after
// the first second (the warm-up), and the worst of all (the first frame), in milliseconds.
//
// With GF_BENCH_BASELINE_CONTENT naming another content folder (an older game.json with its
// files), the same rooms are also played from it in the same run, two rounds each, taking turns
// with the shipped look: `taskset -c 0,1 gf_bench --benchmark_filter=FrameTimes`. The shipped
// look is also played with the renderer as it was before its fill-rate savings ("old_renderer":
// one scene program for every pattern, opaques in mesh order, the sky always drawn, every mesh
// drawn, at full resolution, straight into a window with a depth buffer, the software rasteriser
// running a thread per core), with its 3D pass held at full resolution ("full_size") or drawn at
// three quarters or half the width and height and stretched ("scene_at_75", "scene_at_50"), and
// with text outlines read on a ring of eight atlas reads as before the atlas kept edge distances
// ("ring_outline"), or with every mesh drawn, none left out for being outside the view
// ("no_culling"), taking turns; "shipped_passes" (at full resolution; "shipped_passes_at_75"
// and "_at_50" scaled) finishes the GL queue after every pass of the 3D pass and reports each
// pass's median milliseconds, the world's step and the rest (gathering, interface); and with the
// GPU waited for around the interface pass, which times it alone ("ui_timed", ui_pass_median_ms;
// its frames are slower by the wait), taking turns. With GF_BENCH_SCREENSHOTS naming a folder,
// each run's last frame is written there as a PNG, to see what was measured (as a screenshot, and
// as shown, "_as_shown", where the 3D pass was scaled). With GF_BENCH_FRAME_LOG naming a folder,
// each run writes a table there (<name>.tsv), a line per frame: its time split into the step, the
// CPU side of the drawing and the wait for the GPU, and what else happened in it (scene instances
// added, GL buffers and textures grown, the interface's vertices and draw calls, font atlas rows
// uploaded, the interface's vertex buffer grown, the render scale), to tell which frames are slow
// and why.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "core/GameController.h"
#include "core/GameVariables.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/GlMemory.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiRenderer.h"

namespace {

using bench::kFrame;
using bench::kSourceDir;
constexpr int kFrames = 20 * 60;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The staff board's limit of each kind of assistant.
constexpr int kMostStaff = 10;

// The machines of each room, every one bought in the runs (room 3 with all its staff).
const std::vector<std::vector<const char*>> kMachines = {
    {"Room1RedComponentMachine", "Room1WatchMachine", "Room1WatchShelf", "Room1CashDesk",
     "Room1GamepadMachine", "Room1GreenComponentMachine", "Room1GamepadShelf", "Room1Bank"},
    {},
    {"Room3BlueComponentMachine", "Room3HeadphonesMachine", "Room3HeadphonesShelf", "Room3CashDesk",
     "Room3SmartphoneMachine", "Room3OrangeComponentMachine", "Room3SmartphoneShelf", "Room3Bank",
     "Room3StaffBoard", "Room3DeliveryMachine"},
};

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// One frame of a run as the frame log keeps it: its time, split into the step, the CPU side of
// the drawing and the wait for the GPU, and what happened in it besides.
struct FrameLine {
    double ms, stepMs, drawMs, finishMs, uiMs;
    long instancesAdded;         // scene instances more than the frame before (customers, bursts)
    std::int64_t gpuBytesAdded;  // GL buffers and textures grown or made
    std::size_t uiVertices;
    int uiDrawCalls;
    int atlasRows;  // font atlas rows uploaded
    bool uiBufferGrew;
    float scale;  // the 3D pass's render scale
};

std::string FileName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

void WriteLog(const std::string& path, const std::vector<FrameLine>& log) {
    std::ofstream out(path);
    out << "frame\tms\tstep_ms\tdraw_ms\tfinish_ms\tui_ms\tinstances_added\tgpu_bytes_added\t"
           "ui_vertices\tui_draw_calls\tatlas_rows\tui_buffer_grew\tscale\n";
    for (std::size_t i = 0; i < log.size(); ++i) {
        const FrameLine& f = log[i];
        out << i << '\t' << f.ms << '\t' << f.stepMs << '\t' << f.drawMs << '\t' << f.finishMs
            << '\t' << f.uiMs << '\t' << f.instancesAdded << '\t' << f.gpuBytesAdded << '\t'
            << f.uiVertices << '\t' << f.uiDrawCalls << '\t' << f.atlasRows << '\t'
            << f.uiBufferGrew << '\t' << f.scale << '\n';
    }
}

// The room with every machine bought, in an offscreen window of the phone's size; null (the
// benchmark skipped with the reason) if either fails. With `asBefore` the window is opened as it
// was before the 3D pass had a framebuffer of its own: with a depth buffer, and the software
// rasteriser left to pick its thread count (one per core).
std::unique_ptr<platform::GameWindow> OpenRoom(benchmark::State& state, platform::World& world,
                                               const std::string& content, int room,
                                               bool asBefore = false) {
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    prefs->SetInt(gf::GameController::IsNoFirstGameSaveKey, 1);
    prefs->SetInt(gf::GameVariables::LevelNumberSaveKey, room);
    for (const char* machine : kMachines[static_cast<std::size_t>(room - 1)]) {
        prefs->SetInt(std::string("_Machine-") + machine + "IsOpen", 1);
        prefs->SetInt(std::string("_Machine-") + machine + "IsCreated", 1);
    }
    if (room == 3) {
        // The busiest the room gets: all the staff the board can hire, and the cashier.
        prefs->SetInt("Room3StaffBoard_ShopAssistants", kMostStaff);
        prefs->SetInt("Room3StaffBoard_ProductionAssistants", kMostStaff);
        prefs->SetInt("Room3CashDesk_Cashiers", 1);
    }
    world.SetPrefs(std::move(prefs));
    // The window goes before the world: it detaches from it.
    platform::GameWindowConfig config;
    config.window.width = kWidth;
    config.window.height = kHeight;
    config.window.offscreen = true;
    config.modelsFolder = content + "/models";
    config.window.depthBuffer = asBefore;
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (asBefore && threads == nullptr) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        if (sched_getaffinity(0, sizeof cores, &cores) == 0)
            setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&cores)).c_str(), 1);
    }
    std::string error, warning;
    std::unique_ptr<platform::GameWindow> window =
        platform::GameWindow::Open(config, error, warning);
    if (asBefore && threads == nullptr)
        unsetenv("LP_NUM_THREADS");
    if (!window) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    window->Attach(world);
    if (platform::Status s = platform::LevelLoader::LoadFile(world, content + "/game.json"); !s) {
        state.SkipWithError(s.message().c_str());
        return nullptr;
    }
    return window;
}

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A variant of the game's drawing to play a room with.
struct Play {
    platform::SceneRenderer::Options options = {};
    platform::UiRenderer::Options ui = {};
    // The window picks the render scale as the game does; off, options.renderScale stays.
    bool adaptive = true;
    // The window opened as before (OpenRoom's asBefore).
    bool windowAsBefore = false;
};

void PlayRoom(benchmark::State& state, const std::string& content, int room, const Play& play,
              const std::string& name) {
    const platform::SceneRenderer::Options& options = play.options;
    const platform::UiRenderer::Options& ui = play.ui;
    int scaleChanges = 0;
    std::size_t lastInstances = 0;
    float lastScale = 1.0f;
    std::vector<double> ms, uiMs;
    ms.reserve(kFrames);
    uiMs.reserve(kFrames);
    const char* logFolder = std::getenv("GF_BENCH_FRAME_LOG");
    const bool logging = logFolder != nullptr;
    std::vector<FrameLine> log;
    log.reserve(kFrames);
    // With timePasses: each frame's world step, scene passes and the rest (the draw list's
    // gathering, the interface and the overlay), to report each one's median.
    constexpr int kPasses = platform::SceneRenderer::kPassCount;
    std::vector<std::vector<double>> parts(kPasses + 2);
    for (auto& p : parts)
        p.reserve(kFrames);
    for (auto _ : state) {
        platform::World world;
        std::unique_ptr<platform::GameWindow> window =
            OpenRoom(state, world, content, room, play.windowAsBefore);
        if (!window)
            return;
        window->sceneRenderer().SetOptions(options);
        window->uiRenderer().SetOptions(ui);
        window->SetAdaptiveRenderScale(play.adaptive);
        window->window().SetPaced(false);
        scaleChanges = 0;
        ms.clear();
        uiMs.clear();
        log.clear();
        std::int64_t gpuBytes = platform::GlMemory::Bytes();
        std::size_t instances = 0;
        for (int i = 0; i < kFrames; ++i) {
            lastInstances = window->sceneList().instanceCount();
            const auto start = Clock::now();
            world.Step(kFrame);
            const auto stepped = Clock::now();
            window->RenderAndPresent(kFrame);
            const auto drawn = Clock::now();
            window->Finish();
            const auto finished = Clock::now();
            ms.push_back(Ms(finished - start).count());
            const float scale = window->sceneRenderer().options().renderScale;
            scaleChanges += i > 0 && scale != lastScale;
            lastScale = scale;
            const platform::UiRenderer::Stats& stats = window->uiRenderer().stats();
            if (ui.finishAround)
                uiMs.push_back(stats.passMs);
            if (options.timePasses) {
                double rest = Ms(finished - stepped).count();
                for (int p = 0; p < kPasses; ++p) {
                    const double t = window->sceneRenderer().passTimes()[p];
                    parts[p].push_back(t);
                    rest -= t;
                }
                parts[kPasses].push_back(Ms(stepped - start).count());
                parts[kPasses + 1].push_back(rest);
            }
            if (logging) {
                const std::size_t nowInstances = window->sceneList().instanceCount();
                const std::int64_t nowBytes = platform::GlMemory::Bytes();
                log.push_back({ms.back(), Ms(stepped - start).count(), Ms(drawn - stepped).count(),
                               Ms(finished - drawn).count(), stats.passMs,
                               static_cast<long>(nowInstances) - static_cast<long>(instances),
                               nowBytes - gpuBytes, stats.vertices, stats.drawCalls,
                               stats.atlasRows, stats.bufferGrew, lastScale});
                instances = nowInstances;
                gpuBytes = nowBytes;
            }
        }
        if (const char* folder = std::getenv("GF_BENCH_SCREENSHOTS")) {
            // As the game's screenshots are (the 3D pass at full resolution), and as the last
            // frame was shown, at the scale it was measured at.
            const std::string path = std::string(folder) + "/" + FileName(name);
            platform::Status s = window->SaveScreenshot(path + ".png");
            if (s && (options.renderScale != 1.0f || play.adaptive)) {
                window->Draw(kFrame);
                std::vector<std::uint8_t> rgb;
                int width = 0, height = 0;
                window->ReadPixels(rgb, width, height);
                s = platform::FrameCapture::WritePng(path + "_as_shown.png", width, height, rgb);
            }
            if (!s) {
                state.SkipWithError(s.message().c_str());
                return;
            }
        }
    }
    if (ms.size() < 61)
        return;
    if (logging)
        WriteLog(std::string(logFolder) + "/" + FileName(name) + ".tsv", log);
    std::vector<double> later(ms.begin() + 60, ms.end());
    std::sort(later.begin(), later.end());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["p99_after_1s_ms"] = later[later.size() * 99 / 100];
    state.counters["worst_after_1s_ms"] = later.back();
    state.counters["worst_ms"] = ms.back();
    state.counters["render_scale"] = lastScale;
    state.counters["instances"] = static_cast<double>(lastInstances);
    state.counters["scale_changes"] = scaleChanges;
    if (!uiMs.empty()) {
        std::sort(uiMs.begin(), uiMs.end());
        state.counters["ui_pass_median_ms"] = uiMs[uiMs.size() / 2];
    }
    if (options.timePasses) {
        for (int p = 0; p < kPasses + 2; ++p) {
            std::vector<double>& t = parts[p];
            const std::string label = p < kPasses
                                          ? platform::SceneRenderer::PassName(
                                                static_cast<platform::SceneRenderer::Pass>(p))
                                      : p == kPasses ? "step"
                                                     : "gather_ui";
            state.counters[label] = Median(t);
        }
    }
}

// One play of the room, each frame drawn once with every renderer variant in turn (the first one
// changing from frame to frame), so that all see the same scene and the same load on the machine.
struct Variant {
    const char* name;
    platform::SceneRenderer::Options options;
};

void SideBySide(benchmark::State& state, const std::string& content, int room,
                const std::vector<Variant>& variants, const std::string& name) {
    std::vector<std::vector<double>> ms(variants.size());
    for (auto& v : ms)
        v.reserve(kFrames);
    for (auto _ : state) {
        platform::World world;
        std::unique_ptr<platform::GameWindow> window = OpenRoom(state, world, content, room);
        if (!window)
            return;
        for (int i = 0; i < kFrames; ++i) {
            world.Step(kFrame);
            for (std::size_t k = 0; k < variants.size(); ++k) {
                const std::size_t v = (k + static_cast<std::size_t>(i)) % variants.size();
                window->sceneRenderer().SetOptions(variants[v].options);
                const auto start = Clock::now();
                window->Draw(kFrame);
                window->Finish();
                ms[v].push_back(Ms(Clock::now() - start).count());
            }
        }
        if (const char* folder = std::getenv("GF_BENCH_SCREENSHOTS")) {
            for (std::size_t v = 0; v < variants.size(); ++v) {
                window->sceneRenderer().SetOptions(variants[v].options);
                const std::string file = FileName(name + "_" + variants[v].name);
                if (platform::Status s =
                        window->SaveScreenshot(std::string(folder) + "/" + file + ".png");
                    !s) {
                    state.SkipWithError(s.message().c_str());
                    return;
                }
            }
        }
    }
    for (std::size_t v = 0; v < variants.size(); ++v) {
        std::vector<double>& t = ms[v];
        if (t.size() < 61)
            return;
        std::sort(t.begin(), t.end());
        state.counters[std::string(variants[v].name) + "_median_ms"] = t[t.size() / 2];
        state.counters[std::string(variants[v].name) + "_p99_ms"] = t[t.size() * 99 / 100];
    }
}

void Register(const std::string& label, const std::string& content, int room, int round,
              const Play& play = {}) {
    const std::string name = "BM_FrameTimes/room" + std::to_string(room) + "/" + label + "/round" +
                             std::to_string(round);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [content, room, play, name](benchmark::State& state) {
                                     PlayRoom(state, content, room, play, name);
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
            Play old{{false, false, 1.0f}, {}, false, true};
            old.options.skipHiddenSky = false;
            old.options.cullOutsideView = false;
            Register("shipped_old_renderer", shipped, room, round, old);
            Register("shipped", shipped, room, round);
            Play uncut;
            uncut.options.cullOutsideView = false;
            Register("shipped_no_culling", shipped, room, round, uncut);
            Register("shipped_full_size", shipped, room, round, {{}, {}, false});
            Register("shipped_scene_at_75", shipped, room, round, {{true, true, 0.75f}, {}, false});
            Register("shipped_scene_at_50", shipped, room, round, {{true, true, 0.5f}, {}, false});
            Register("shipped_ring_outline", shipped, room, round, {{}, {false, false, true}});
            if (round == 1) {
                Register("shipped_passes", shipped, room, round,
                         {{true, true, 1.0f, true}, {}, false});
                Register("shipped_passes_at_75", shipped, room, round,
                         {{true, true, 0.75f, true}, {}, false});
                Register("shipped_passes_at_50", shipped, room, round,
                         {{true, true, 0.5f, true}, {}, false});
            }
            Register("shipped_ui_timed", shipped, room, round, {{}, {false, false, false, true}});
        }
    }
    // The scene pass's savings, each on its own and all together, against the pass without
    // them; and the shipped pass at full resolution against it scaled down and stretched.
    platform::SceneRenderer::Options before;
    before.skipHiddenSky = false;
    before.workAtVertex = false;
    before.cullOutsideView = false;
    platform::SceneRenderer::Options culled = before;
    culled.cullOutsideView = true;
    platform::SceneRenderer::Options skySkipped = before;
    skySkipped.skipHiddenSky = true;
    platform::SceneRenderer::Options workAtVertex = before;
    workAtVertex.workAtVertex = true;
    platform::SceneRenderer::Options at75, at50;
    at75.renderScale = 0.75f;
    at50.renderScale = 0.5f;
    const std::vector<Variant> variants = {{"before", before}, {"sky_skipped", skySkipped},
                                           {"culled", culled}, {"work_at_vertex", workAtVertex},
                                           {"shipped", {}},    {"at_75", at75},
                                           {"at_50", at50}};
    for (int room : {1, 3}) {
        const std::string name = "BM_FrameTimes/room" + std::to_string(room) + "/side_by_side";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [shipped, room, variants, name](benchmark::State& state) {
                                         SideBySide(state, shipped, room, variants, name);
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return 0;
}();

}  // namespace
