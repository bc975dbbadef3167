// Fresh installs for the benchmarks that play the real level headless as the game does (a world
// that nothing draws): a data folder of the process's own, emptied for each run, holding a real
// SQLite store (and the analytics queue, if asked) for a new world with the shipped level loaded;
// and what the runs played, reported at the end: the game time a run (game_s), how many times
// faster than real time it went by the thread's CPU time (speed) and by the clock on the wall
// (wall_speed), and the level reached. Both count only the play, from NewWorld's return to
// Played: a helper thread's work, or waiting on the disk, shows in the second alone.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchLevel.h"
#include "core/GameVariables.h"
#include "platform/app/JsonlAnalyticsClient.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/store/SqlitePrefsStore.h"

namespace bench {

class FreshInstall {
  public:
    FreshInstall(benchmark::State& state, const std::string& name)
        : state_(state),
          dir_(std::filesystem::temp_directory_path() /
               ("gf-bench-" + name + "-" + std::to_string(::getpid()))) {}
    ~FreshInstall() {
        std::filesystem::remove_all(dir_);
        state_.counters["game_s"] =
            benchmark::Counter(gameSeconds_, benchmark::Counter::kAvgIterations);
        state_.counters["speed"] = benchmark::Counter(gameSeconds_, benchmark::Counter::kIsRate);
        state_.counters["wall_speed"] = wallSeconds_ > 0.0 ? gameSeconds_ / wallSeconds_ : 0.0;
        state_.counters["level"] = level_;
    }
    FreshInstall(const FreshInstall&) = delete;
    FreshInstall& operator=(const FreshInstall&) = delete;

    // A new world on an emptied folder, the level loaded; null, and the benchmark skipped, when
    // the level does not load.
    std::unique_ptr<platform::World> NewWorld(bool analytics) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        auto world = std::make_unique<platform::World>();
        world->SetDrawn(false);  // as in a headless run
        world->SetPrefs(
            platform::SqlitePrefsStore::Open((dir_ / "prefs.sqlite").string(), nullptr));
        // The rooms' meshes as the game ships them.
        world->navMeshCache().SetShippedFolder(kSourceDir + "/content/navmesh");
        if (analytics) {
            world->SetAnalytics(
                std::make_unique<platform::JsonlAnalyticsClient>(world->time(), dir_.string()));
        }
        if (!platform::LevelLoader::LoadFile(*world, kShippedLevel)) {
            state_.SkipWithError("cannot load the level");
            return nullptr;
        }
        playFrom_ = Clock::now();
        return world;
    }

    // Counts a played world's game time and level (before the world goes); the level.
    int Played(const platform::World& world) {
        wallSeconds_ += std::chrono::duration<double>(Clock::now() - playFrom_).count();
        gameSeconds_ += world.time().time();
        level_ = gf::GameVariables::Instance()->LevelNumber();
        return level_;
    }

  private:
    using Clock = std::chrono::steady_clock;

    benchmark::State& state_;
    std::filesystem::path dir_;
    Clock::time_point playFrom_;
    double gameSeconds_ = 0.0;
    double wallSeconds_ = 0.0;
    int level_ = 0;
};

}  // namespace bench
