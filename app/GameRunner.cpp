#include "GameRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>

#include "RunReport.h"
#include "platform/InputScript.h"
#include "platform/Joystick.h"
#include "platform/JsonlAnalyticsClient.h"
#include "platform/LevelLoader.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/PrefsFolder.h"
#include "platform/SqlitePrefsStore.h"
#include "platform/UiSystem.h"
#include "platform/World.h"

namespace gf {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A run with a script and no --seconds ends this long after the script's last event finished.
constexpr double kAfterScript = 10.0;
// A headless run with neither --seconds nor a script.
constexpr double kDefaultSeconds = 10.0;

std::atomic<bool> gStop{false};

void OnSignal(int) { gStop = true; }

}  // namespace

std::string GameRunner::DataDir(const std::string& given) {
    return given.empty() ? platform::PrefsFolder::DefaultDataDir() : given;
}

std::unique_ptr<platform::PrefsStore> GameRunner::OpenPrefs(const std::string& dataDir) {
    const std::string dir = DataDir(dataDir);
    if (platform::Status s = platform::PrefsFolder::EnsureDir(dir); !s) {
        std::cerr << "gadget_factory: " << s.message() << "; progress will not be saved\n";
        return std::make_unique<platform::MemoryPrefsStore>();
    }
    std::string warning;
    auto store = platform::SqlitePrefsStore::Open(platform::PrefsFolder::StorePath(dir), &warning);
    if (!warning.empty()) std::cerr << "gadget_factory: " << warning << "\n";
    if (!store) {
        std::cerr << "gadget_factory: progress will not be saved\n";
        return std::make_unique<platform::MemoryPrefsStore>();
    }
    return store;
}

std::string GameRunner::LevelPath(const std::string& given) {
    if (!given.empty()) return given;
    const std::string local = "content/game.json";
    if (std::filesystem::exists(local)) return local;
    return std::string(GF_CONTENT_DIR) + "/game.json";
}

int GameRunner::Run(const Options& options) {
    if (!options.headless) {
        std::cerr << "gadget_factory: this build has no window yet; running headless in real time\n";
    }
    const bool paced = !options.headless || options.speed.has_value();
    const double speed = options.speed.value_or(1.0);

    platform::UiSystem::RegisterScriptActions();
    platform::Joystick::RegisterScriptActions();
    platform::InputScript script;
    if (!options.inputFile.empty()) {
        if (platform::Status s = platform::InputScript::Load(options.inputFile, script); !s) {
            std::cerr << "gadget_factory: " << s.message() << "\n";
            return 1;
        }
    }

    platform::World world;
    world.log().SetEcho(true);
    world.log().SetCapture(false);
    world.random().Seed(options.seed);
    world.SetPrefs(OpenPrefs(options.dataDir));
    // Analytics events queue up in the data folder, beside the store.
    world.SetAnalytics(
        std::make_unique<platform::JsonlAnalyticsClient>(world.time(), DataDir(options.dataDir)));

    const std::string level = LevelPath(options.levelFile);
    if (platform::Status s = platform::LevelLoader::LoadFile(world, level); !s) {
        std::cerr << "gadget_factory: " << s.message() << "\n";
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const bool hasScript = script.size() > 0;
    double end = options.seconds.value_or(hasScript || !options.headless
                                              ? std::numeric_limits<double>::infinity()
                                              : kDefaultSeconds);
    const auto started = std::chrono::steady_clock::now();
    while (!gStop && world.time().time() + 1e-9 < end) {
        script.Update(world);
        if (hasScript && !options.seconds && script.Done()) {
            end = std::min(end, script.finishedAt() + kAfterScript);
        }
        world.Step(kHeadlessFrame);
        if (paced) {
            const auto due = started + std::chrono::duration<double>(world.time().unscaledTime() / speed);
            std::this_thread::sleep_until(due);
        }
    }

    if (!options.reportFile.empty()) {
        if (platform::Status s = RunReport::Write(RunReport::Build(world), options.reportFile); !s) {
            std::cerr << "gadget_factory: " << s.message() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace gf
