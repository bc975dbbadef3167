// Headless start-up: the game launched as a player's script would launch it, from exec to the end
// of its first frame (`--headless --seconds` of one frame), against launching a program that does
// nothing, in the same run: with a fresh data folder each time (a first launch: the store is
// created, the room's mesh baked) and with the same one again (a player's next launch). Then the
// parts of the start inside one process: parsing and building the level (with its navigation
// meshes) and the first frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/level/LevelProofs.h"
#include "platform/store/MemoryPrefsStore.h"

extern char** environ;

namespace {

using bench::kSourceDir;
const std::string kGame = GF_GAME_BINARY;

// Runs `args` to its end with its output thrown away; the seconds it took, or < 0 on failure.
double Launch(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HeadlessStartup(benchmark::State& state) {
    const bool again = state.range(0) != 0;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gf-bench-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<std::string> launch = {kGame,        "--headless",
                                             "--seconds",  "0.0166",
                                             "--level",    kSourceDir + "/content/game.json",
                                             "--data-dir", dir.string()};
    if (again)
        Launch(launch);  // the first launch, not timed
    double gameSeconds = 0.0, emptySeconds = 0.0;
    int runs = 0;
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            state.ResumeTiming();
        }
        const double game = Launch(launch);
        state.PauseTiming();
        const double empty = Launch({"/bin/true"});
        state.ResumeTiming();
        if (game < 0 || empty < 0) {
            state.SkipWithError("a launch failed");
            break;
        }
        gameSeconds += game;
        emptySeconds += empty;
        ++runs;
    }
    std::filesystem::remove_all(dir);
    if (runs == 0)
        return;
    state.counters["start_ms"] = 1e3 * gameSeconds / runs;
    state.counters["empty_program_ms"] = 1e3 * emptySeconds / runs;
    state.counters["ratio"] = emptySeconds > 0 ? gameSeconds / emptySeconds : 0;
}
BENCHMARK(BM_HeadlessStartup)
    ->ArgName("again")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Inside the process: the level file parsed and built, the meshes baked, one frame played. With
// "proven" the load finds the proof a next launch finds (the files checked whole before), as the
// game's launches do: it skips the checks and builds the rooms not shown only when shown.
void BM_LevelLoadAndFirstFrame(benchmark::State& state) {
    const bool proven = state.range(0) != 0;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gf-bench-proofs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::LevelProofs proofs;
    proofs.SetFolder(dir.string());
    const std::string level = kSourceDir + "/content/game.json";
    if (proven) {
        platform::World first;
        if (!platform::LevelLoader::LoadFile(first, level, &proofs)) {
            state.SkipWithError("cannot load the level");
            return;
        }
    }
    for (auto _ : state) {
        auto world = std::make_unique<platform::World>();
        world->SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
        if (!platform::LevelLoader::LoadFile(*world, level, proven ? &proofs : nullptr)) {
            state.SkipWithError("cannot load the level");
            return;
        }
        world->Step(1.0f / 60.0f);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelLoadAndFirstFrame)
    ->ArgName("proven")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
