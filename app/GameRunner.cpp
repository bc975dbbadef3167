#include "GameRunner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "RunReport.h"
#include "autoplay/AutoPlayer.h"
#include "platform/app/GameScreen.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/JsonlAnalyticsClient.h"
#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/level/LevelProofs.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/PrefsFolder.h"
#include "platform/store/PrefsLock.h"
#include "platform/store/SqlitePrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A run with a script and no --seconds ends this long after the script's last event finished.
constexpr double kAfterScript = 10.0;
// A headless run with neither --seconds nor a script.
constexpr double kDefaultSeconds = 10.0;

// An automatic run without --seconds gives up after this much game time per level to go.
constexpr double kAutoplayLongestPerLevel = 2.0 * 3600.0;

std::atomic<bool> gStop{false};

void OnSignal(int) {
    gStop = true;
}

// The window for a run that shows the game, or null: then either the run fails (offscreen was
// asked for) or it goes on headless, as `fellBack` says.
std::unique_ptr<platform::GameScreen> OpenWindow(const Options& options, const std::string& level,
                                                 bool& fellBack) {
    platform::GameWindowConfig config;
    config.window.width = options.width;
    config.window.height = options.height;
    config.window.offscreen = options.offscreen;
    config.sound = true;
    config.modelsFolder = (std::filesystem::path(level).parent_path() / "models").string();
    std::string error, warning;
    auto window = platform::GameScreen::Open(config, error, warning);
    for (std::size_t at = 0, next; at < warning.size(); at = next + 1) {
        next = warning.find('\n', at);
        if (next == std::string::npos)
            next = warning.size();
        std::cerr << "gadget_factory: " << warning.substr(at, next - at) << "\n";
    }
    if (!window) {
        if (options.offscreen) {
            std::cerr << "gadget_factory: " << error << "\n";
        } else {
            std::cerr << "gadget_factory: no display (" << error
                      << "); running headless in real time\n";
            fellBack = true;
        }
    }
    return window;
}

// Writes the screenshots the game asked for in the frame just drawn; a failure is said and the
// game goes on.
void SaveRequestedScreenshots(platform::GameScreen& window, platform::World& world) {
    if (!world.HasScreenshotRequests())
        return;
    for (const std::string& path : world.TakeScreenshotRequests()) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        platform::Status s = error
                                 ? platform::Status::Error(folder.string() + ": " + error.message())
                                 : window.SaveScreenshot(path);
        if (!s)
            std::cerr << "gadget_factory: " << s.message() << "\n";
    }
}

// The automatic player of an --autoplay run, and the level it plays to.
struct Autoplay {
    std::unique_ptr<AutoPlayer> player;
    int untilLevel = 0;  // 0 until the player has seen the level it starts at

    // Plays its step before a frame; true once the level is reached.
    bool Step(platform::World& world, const Options& options) {
        if (!player)
            return false;
        player->Update(world);
        if (untilLevel == 0 && player->startLevel() > 0)
            untilLevel = options.untilLevel.value_or(player->startLevel() + 1);
        return untilLevel > 0 && player->reachedLevel() >= untilLevel;
    }
};

// Plays the game in the window: real frame times, paused while minimised or in the background,
// until the player quits, a signal comes, game time reaches `end` or the automatic player is done.
void RunWindowed(platform::GameScreen& window, platform::World& world,
                 platform::InputScript& script, const Options& options, double end,
                 Autoplay& autoplay) {
    using Clock = std::chrono::steady_clock;
    const bool hasScript = script.size() > 0;
    auto last = Clock::now();
    float frame = kHeadlessFrame;
    bool first = true;
    while (!gStop && world.time().time() + 1e-9 < end) {
        if (!window.PollEvents())
            break;
        if (window.paused()) {
            window.WaitForEvent(0.1);
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        if (!first)
            frame = std::chrono::duration<float>(now - last).count();
        first = false;
        last = now;
        script.Update(world);
        if (hasScript && !options.seconds && script.Done()) {
            end = std::min(end, script.finishedAt() + kAfterScript);
        }
        if (autoplay.Step(world, options))
            break;
        world.Step(frame);
        window.RenderAndPresent(frame);
        SaveRequestedScreenshots(window, world);
    }
}

// Puts what the run left unsaved on the disk, if it can; says so when it cannot. The exit code.
int FinishSaving(platform::PrefsStore& store, bool onDisk, bool headless) {
    platform::Status saved = onDisk ? store.Flush() : platform::Status::Ok();
    if (saved) {
        if (auto* sqlite = dynamic_cast<platform::SqlitePrefsStore*>(&store))
            saved = sqlite->WaitUntilOnDisk();
    }
    if (onDisk && saved)
        return 0;
    std::cerr << "gadget_factory: the progress of this run is not saved"
              << (onDisk ? ": " + saved.message() : std::string(" (no store could be opened)"))
              << "\n";
    return headless ? GameRunner::kUnsaved : 0;
}

// Ends a headless run once its progress is on the disk: the store is closed (its last sync done,
// the log folded into the file) and the data folder unlocked, then the process exits without
// tearing the world down object by object, which would change nothing on the disk (no object
// saves as it goes) and only cost time: the system takes the memory back whole.
[[noreturn]] void EndHeadlessRun(platform::World& world, GameRunner::OpenedPrefs& prefs, int code) {
    world.SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
    prefs.lock.reset();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The leak check that the skipped exit would have made; the world is still in use here.
    if (__lsan_do_recoverable_leak_check() != 0)
        std::_Exit(23);
#endif
    std::_Exit(code);
}

}  // namespace

std::string GameRunner::DataDir(const std::string& given) {
    return given.empty() ? platform::PrefsFolder::DefaultDataDir() : given;
}

GameRunner::OpenedPrefs GameRunner::OpenPrefs(const std::string& dataDir) {
    OpenedPrefs opened;
    const std::string dir = DataDir(dataDir);
    if (platform::Status s = platform::PrefsFolder::EnsureDir(dir); !s) {
        std::cerr << "gadget_factory: " << s.message() << "; progress will not be saved\n";
        opened.store = std::make_unique<platform::MemoryPrefsStore>();
        return opened;
    }
    if (platform::Status s = platform::PrefsLock::Take(dir, &opened.lock); !s) {
        opened.refused = s.message();
        return opened;
    }
    std::string warning;
    auto store = platform::SqlitePrefsStore::Open(platform::PrefsFolder::StorePath(dir), &warning);
    if (!warning.empty())
        std::cerr << "gadget_factory: " << warning << "\n";
    if (!store) {
        std::cerr << "gadget_factory: progress will not be saved\n";
        opened.store = std::make_unique<platform::MemoryPrefsStore>();
        return opened;
    }
    opened.store = std::move(store);
    opened.onDisk = true;
    return opened;
}

std::string GameRunner::LevelPath(const std::string& given) {
    if (!given.empty())
        return given;
    const std::string local = "content/game.json";
    if (std::filesystem::exists(local))
        return local;
    return std::string(GF_CONTENT_DIR) + "/game.json";
}

int GameRunner::Run(const Options& options) {
    const bool paced = !options.headless || options.speed.has_value();
    const double speed = options.speed.value_or(1.0);

    platform::UiSystem::RegisterScriptActions();
    platform::Joystick::RegisterScriptActions();
    platform::JoystickPathDriver::RegisterScriptActions();
    platform::InputScript script;
    if (!options.inputFile.empty()) {
        if (platform::Status s = platform::InputScript::Load(options.inputFile, script); !s) {
            std::cerr << "gadget_factory: " << s.message() << "\n";
            return 1;
        }
    }

    // Before the world, which writes into the store until it ends.
    OpenedPrefs prefs = OpenPrefs(options.dataDir);
    if (!prefs.refused.empty()) {
        std::cerr << "gadget_factory: " << prefs.refused << "\n";
        return kFailed;
    }
    platform::PrefsStore& store = *prefs.store;

    platform::World world;
    world.log().SetEcho(true);
    world.log().SetCapture(false);
    world.random().Seed(options.seed);
    world.SetDeveloperKeys(options.developerKeys);
    world.SetCaptureMode(options.capture);
    world.SetDataFolder(DataDir(options.dataDir));
    world.SetPrefs(std::move(prefs.store));
    // Baked room meshes are kept with the player's data for the next launch.
    if (const std::string dataDir = DataDir(options.dataDir); !dataDir.empty())
        world.navMeshCache().SetFolder(dataDir + "/navmesh");
    // Analytics events queue up in the data folder, beside the store.
    world.SetAnalytics(
        std::make_unique<platform::JsonlAnalyticsClient>(world.time(), DataDir(options.dataDir)));

    const std::string level = LevelPath(options.levelFile);
    // Meshes baked offline come with the level, in a folder beside it.
    if (const std::filesystem::path shipped =
            std::filesystem::path(level).parent_path() / "navmesh";
        std::filesystem::is_directory(shipped)) {
        world.navMeshCache().SetShippedFolder(shipped.string());
    }
    std::unique_ptr<platform::GameScreen> window;
    if (!options.headless) {
        bool fellBack = false;
        window = OpenWindow(options, level, fellBack);
        if (!window && !fellBack)
            return 1;
        // The interface is laid out on the window's pixels from the first frame.
        if (window)
            window->Attach(world);
    }
    // A headless run (asked for, or without a display) draws nothing.
    world.SetDrawn(window != nullptr);
    // Levels checked whole by this build are remembered with the player's data, so that the next
    // launch from the same files skips those checks.
    platform::LevelProofs proofs;
    if (const std::string dataDir = DataDir(options.dataDir); !dataDir.empty())
        proofs.SetFolder(dataDir + "/levels");
    if (platform::Status s = platform::LevelLoader::LoadFile(world, level, &proofs); !s) {
        std::cerr << "gadget_factory: " << s.message() << "\n";
        return 1;
    }
    if (platform::Status s = script.Check(world); !s) {
        std::cerr << "gadget_factory: " << s.message() << "\n";
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Autoplay autoplay;
    if (options.autoplay)
        autoplay.player = std::make_unique<AutoPlayer>();
    const bool hasScript = script.size() > 0;
    double end = options.seconds.value_or(hasScript || !options.headless || options.autoplay
                                              ? std::numeric_limits<double>::infinity()
                                              : kDefaultSeconds);
    if (window) {
        RunWindowed(*window, world, script, options, end, autoplay);
        if (!options.screenshotFile.empty()) {
            if (platform::Status s = window->SaveScreenshot(options.screenshotFile); !s) {
                std::cerr << "gadget_factory: " << s.message() << "\n";
                return 1;
            }
        }
    }
    const auto started = std::chrono::steady_clock::now();
    bool reached = false;
    while (!window && !gStop && world.time().time() + 1e-9 < end) {
        script.Update(world);
        if (hasScript && !options.seconds && script.Done()) {
            end = std::min(end, script.finishedAt() + kAfterScript);
        }
        if (autoplay.Step(world, options)) {
            reached = true;
            break;
        }
        if (autoplay.untilLevel > 0 && !options.seconds && std::isinf(end)) {
            end = world.time().time() +
                  kAutoplayLongestPerLevel * (autoplay.untilLevel - autoplay.player->startLevel());
        }
        world.Step(kHeadlessFrame);
        // Nothing is drawn: a screenshot asked for has no picture.
        if (world.HasScreenshotRequests())
            world.TakeScreenshotRequests();
        if (paced) {
            const auto due =
                started + std::chrono::duration<double>(world.time().unscaledTime() / speed);
            std::this_thread::sleep_until(due);
        }
    }

    if (autoplay.player && !reached && !window && !gStop && !options.seconds) {
        std::cerr << "gadget_factory: the automatic player did not reach level "
                  << autoplay.untilLevel << " (it is at level " << autoplay.player->reachedLevel()
                  << " after " << world.time().time() << " game seconds)\n";
    }
    if (!options.reportFile.empty()) {
        nlohmann::json report = RunReport::Build(world);
        if (autoplay.player) {
            report["autoplay"] = {{"start_level", autoplay.player->startLevel()},
                                  {"until_level", autoplay.untilLevel},
                                  {"reached_level", autoplay.player->reachedLevel()},
                                  {"errands", autoplay.player->errandsBegun()}};
        }
        if (platform::Status s = RunReport::Write(report, options.reportFile); !s) {
            std::cerr << "gadget_factory: " << s.message() << "\n";
            return 1;
        }
    }
    const int code = FinishSaving(store, prefs.onDisk, !window);
    if (!window)
        EndHeadlessRun(world, prefs, code);
    return code;
}

}  // namespace gf
