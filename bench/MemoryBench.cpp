// What an offscreen run at 1080 x 1920 keeps resident, and whose it is: room 1 with every machine
// bought, loaded and played as RenderBench plays it, then drawn for four seconds (the heap of a run
// stops growing after three or so). Read from /proc/self/smaps_rollup (resident, anonymous) and
// mallinfo2 (the heap in use) at each step:
//   world_mb      the heap a loaded world takes without a window (what a headless run holds);
//   driver_mb     what opening the GL context took (SDL, Mesa and its LLVM rasteriser start-up);
//   attach_mb     attaching the window and loading the level with it (the world, the renderers'
//                 own meshes, draw lists and atlas, their GL objects);
//   frames_mb     the first four seconds of frames (the driver compiling the shaders, its bins);
//   gl_objects_mb the bytes of the GL buffers and textures the renderers hold (GlMemory), which
//                 the software driver keeps in its own memory for them;
//   surface_mb    the window's colour surfaces, 4 bytes a pixel, front and back (it has no depth
//                 buffer: the 3D pass draws into a framebuffer of its own, among the GL objects);
//   game_mb       the game's own: world_mb + the renderers' heap (attach_mb less world_mb) +
//                 gl_objects_mb + surface_mb;
//   rss_mb        all of it, and driver_share_mb = rss_mb - game_mb (the executable's and the
//                 libraries' pages included: most of them are Mesa's LLVM).
// One iteration; the figures are the process's, so run it alone (--benchmark_filter=Memory).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchLevel.h"
#include "core/GameController.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/GlMemory.h"
#include "platform/store/MemoryPrefsStore.h"

namespace {

using bench::kFrame;
using bench::kShippedLevel;
using bench::kSourceDir;
constexpr double kMb = 1024.0 * 1024.0;

struct Resident {
    double rss = 0;   // bytes
    double anon = 0;  // bytes
    double heap = 0;  // bytes in use, mapped chunks included
};

Resident Now() {
    Resident r;
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        std::istringstream fields(line);
        std::string name;
        double kb = 0;
        fields >> name >> kb;
        if (name == "Rss:")
            r.rss = kb * 1024.0;
        else if (name == "Anonymous:")
            r.anon = kb * 1024.0;
    }
    const struct mallinfo2 info = mallinfo2();
    r.heap = static_cast<double>(info.uordblks + info.hblkhd);
    return r;
}

std::unique_ptr<platform::MemoryPrefsStore> Room1Bought() {
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    prefs->SetInt(gf::GameController::IsNoFirstGameSaveKey, 1);
    for (const char* machine :
         {"Room1RedComponentMachine", "Room1WatchMachine", "Room1WatchShelf", "Room1CashDesk",
          "Room1GamepadMachine", "Room1GreenComponentMachine", "Room1GamepadShelf", "Room1Bank"}) {
        prefs->SetInt(std::string("_Machine-") + machine + "IsOpen", 1);
        prefs->SetInt(std::string("_Machine-") + machine + "IsCreated", 1);
    }
    return prefs;
}

void BM_OffscreenMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool present = state.range(2) != 0;
    for (auto _ : state) {
        // Without a window: the heap of the world itself, played as long as the windowed one.
        const Resident start = Now();
        double worldHeap = 0;
        {
            auto world = std::make_unique<platform::World>();
            world->SetPrefs(Room1Bought());
            if (!platform::LevelLoader::LoadFile(*world, kShippedLevel)) {
                state.SkipWithError("cannot load the level");
                return;
            }
            for (int i = 0; i < 150; ++i)
                world->Step(kFrame);
            worldHeap = Now().heap - start.heap;
        }

        const Resident before = Now();
        platform::GameWindowConfig config;
        config.window.width = width;
        config.window.height = height;
        config.window.offscreen = true;
        config.modelsFolder = kSourceDir + "/content/models";
        std::string error, warning;
        auto window = platform::GameWindow::Open(config, error, warning);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        const Resident opened = Now();
        const std::int64_t glAtOpen = platform::GlMemory::Bytes();

        auto world = std::make_unique<platform::World>();
        world->SetPrefs(Room1Bought());
        window->Attach(*world);
        if (!platform::LevelLoader::LoadFile(*world, kShippedLevel)) {
            state.SkipWithError("cannot load the level");
            return;
        }
        for (int i = 0; i < 90; ++i)
            world->Step(kFrame);
        const Resident attached = Now();
        for (int i = 0; i < 240; ++i) {
            world->Step(kFrame);
            if (present) {
                window->RenderAndPresent(kFrame);
            } else {
                window->Draw(kFrame);
                window->Finish();
            }
        }
        const Resident drawn = Now();
        const double glObjects = static_cast<double>(platform::GlMemory::Bytes());
        const double surfaces = 2.0 * 4.0 * width * height;
        // The renderers' CPU side: what attaching and loading took beyond the world alone and
        // beyond the GL objects made meanwhile (those are counted apart).
        const double attachHeap = attached.heap - opened.heap;
        const double renderers =
            attachHeap - worldHeap - (glObjects - static_cast<double>(glAtOpen));
        const double game = worldHeap + std::max(0.0, renderers) + glObjects + surfaces;

        state.counters["world_mb"] = worldHeap / kMb;
        state.counters["driver_mb"] = (opened.rss - before.rss) / kMb;
        state.counters["attach_mb"] = (attached.rss - opened.rss) / kMb;
        state.counters["frames_mb"] = (drawn.rss - attached.rss) / kMb;
        state.counters["renderers_heap_mb"] = std::max(0.0, renderers) / kMb;
        state.counters["gl_objects_mb"] = glObjects / kMb;
        state.counters["surface_mb"] = surfaces / kMb;
        state.counters["game_mb"] = game / kMb;
        state.counters["rss_mb"] = drawn.rss / kMb;
        state.counters["heap_mb"] = drawn.heap / kMb;
        state.counters["anon_mb"] = drawn.anon / kMb;
        state.counters["driver_share_mb"] = (drawn.rss - game) / kMb;
        window.reset();  // first: it detaches from the world
    }
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                   (present ? ", presented as the game does" : ", each frame finished"));
}
BENCHMARK(BM_OffscreenMemory)
    ->ArgNames({"width", "height", "present"})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
