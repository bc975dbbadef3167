// The executable drawing the game offscreen: the first room seen through the main camera with the
// interface on top, a tap on the start button while drawing, and bad window sizes. Screenshots are
// read back from the PNG the run writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/ProcessRunner.h"
#include "app/Screenshot.h"
#include "core/GameController.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderView.h"
#include "platform/render/SceneDrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

using platform::Vec3;

const std::string kPlayer = "Level/Rooms/Room1/Player";
const std::string kCameraRig = "Level/Rooms/Room1/CameraRig";
const std::string kCoinCounter = "UI/GameOverlay/GameOverlayBody/CoinCounter";
// The run's frame and the world built by LevelGeometry both take their size from these two, so a
// point projected in the test lands on the same pixel in the screenshot.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Runs the game offscreen; skips the test if this machine has no offscreen GL at all.
ProcessResult RunOffscreen(const TempDir& data, const std::string& more) {
    return RunGame("--offscreen --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                   " --level " + Quote(kShippedLevel) + " --data-dir " + Quote(data.str()) + " " +
                   more);
}

// Exit code 1 counts as a machine that cannot draw only together with one of these two messages;
// another failure falls through to the caller's exit code check. The caller does the skipping
// itself, because GTEST_SKIP returns only from the function it stands in.
bool NoOffscreenGl(const ProcessResult& run) {
    return run.exitCode == 1 && (run.err.find("cannot open the video") != std::string::npos ||
                                 run.err.find("no OpenGL") != std::string::npos);
}

// The level as the run loaded it, to see where things are: the camera rig put where the run
// ended with the player (it follows the player), the screen the run's size.
class LevelGeometry {
  public:
    // Preferences and screen size are in place before the level loads, so loading already sees a
    // later launch and the run's frame size. If loading fails, `loaded` stays false and the rig is
    // not moved, so check it before using the world.
    explicit LevelGeometry(const Vec3& player) {
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        prefs->SetInt(GameController::IsNoFirstGameSaveKey, 1);
        world.SetPrefs(std::move(prefs));
        world.SetScreenSize(platform::Vec2(kWidth, kHeight));
        loaded = platform::LevelLoader::LoadFile(world, kShippedLevel).ok();
        if (!loaded)
            return;
        // Only the rig is moved. The player object stays where the level put it, which is why the
        // test projects the reported position and not this world's player.
        if (platform::GameObject* rig = world.Find(kCameraRig))
            rig->transform().SetPosition(player);
    }
    platform::World world;
    bool loaded = false;
};

// The colours the player can be drawn in: its renderers' materials, or the collider box look.
std::vector<Vec3> PlayerColours(platform::GameObject& player) {
    std::vector<Vec3> colours;
    // An explicit stack walks the player and all its descendants. The order does not matter and a
    // colour may appear twice, since the list is only searched for a match.
    std::vector<platform::GameObject*> open = {&player};
    while (!open.empty()) {
        platform::GameObject* o = open.back();
        open.pop_back();
        for (std::size_t i = 0; i < o->childCount(); ++i)
            open.push_back(&o->child(i));
        if (const auto* r = o->GetComponent<platform::MeshRenderer>()) {
            // A renderer with no materials still goes round once, for slot 0, and a slot whose
            // material is null counts as the default colour. So each renderer found adds at least
            // one colour.
            for (std::size_t s = 0; s < std::max<std::size_t>(1, r->materialCount()); ++s) {
                const platform::Material* m = r->material(s);
                colours.push_back(Vec3(m ? m->color : platform::SceneDrawList::kDefaultColor));
            }
        }
    }
    // Still empty means there is no MeshRenderer anywhere under the player, the case where the box
    // colour applies.
    if (colours.empty())
        colours.push_back(Vec3(platform::SceneDrawList::kObstacleColor));
    return colours;
}

// The run is another process, so the test learns only the player's position from its report. It
// then loads the same level here, puts the camera rig at that position and projects world points
// through the resulting view to know which pixels of the PNG to look at.
TEST(WindowRunTest, TheFirstRoomIsDrawnThroughTheCameraWithThePlayerAndTheCoinCounter) {
    TempDir data;
    // A later launch: the run starts at once and the overlay with the counter opens.
    ASSERT_EQ(
        RunGame("prefs --data-dir " + Quote(data.str()) + " set IsNoFirstGame int 1").exitCode, 0);
    const std::string png = data.str() + "/frame.png";
    const ProcessResult run =
        RunOffscreen(data, "--seconds 1.5 --screenshot " + Quote(png) + " --report " +
                               Quote(data.str() + "/report.json"));
    // This comes before the exit code check, because a machine without offscreen drawing ends with
    // code 1 and would otherwise fail the test.
    if (NoOffscreenGl(run))
        GTEST_SKIP() << "no offscreen OpenGL here: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;

    Screenshot frame;
    ASSERT_TRUE(frame.Load(png));
    ASSERT_EQ(frame.width(), kWidth);
    ASSERT_EQ(frame.height(), kHeight);
    EXPECT_GT(frame.DistinctColours(), 40) << "a flat or nearly empty frame";

    std::ifstream in(data.path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    // The report is const, and indexing a const json object with a missing key is undefined, so
    // the key is checked first.
    ASSERT_TRUE(report.contains("player")) << report.dump();
    const auto& p = report["player"]["position"];
    const Vec3 feet(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());

    LevelGeometry level(feet);
    ASSERT_TRUE(level.loaded);
    platform::GameObject* player = level.world.Find(kPlayer);
    ASSERT_NE(player, nullptr);
    const platform::RenderView view = platform::RenderView::FromWorld(level.world);
    // Without a camera view the projected points below would not belong to the picture the run
    // drew.
    ASSERT_TRUE(view.fromCamera()) << "room 1 is seen through its main camera";

    // The middle of the player's body, and a floor spot two metres to its side.
    const Vec3 body = view.WorldToScreen(feet + Vec3(0.0f, 0.9f, 0.0f));
    // This spot lies 2.5 along the world's x axis at foot height, while the body point is 0.9
    // above the feet.
    const Vec3 floor = view.WorldToScreen(feet + Vec3(2.5f, 0.0f, 0.0f));
    const std::vector<Vec3> colours = PlayerColours(*player);
    // Matching any one of the colours is enough, and the comparison is by shade, not by equality.
    auto isPlayer = [&](Vec3 c) {
        for (const Vec3& base : colours) {
            if (Screenshot::IsShadeOf(c, base))
                return true;
        }
        return false;
    };
    // Half of (2 * 6) squared is 72, so more than 72 pixels around the body point must be in a
    // player colour.
    constexpr int r = 6;
    const int bx = static_cast<int>(body.x), by = static_cast<int>(body.y);
    const int fx = static_cast<int>(floor.x), fy = static_cast<int>(floor.y);
    EXPECT_GT(frame.Count(bx - r, by - r, bx + r, by + r, isPlayer), (2 * r) * (2 * r) / 2)
        << "the player is not at " << bx << ", " << by;
    // The counter-check: a frame flooded with the player's colour would pass the body test but
    // fails here.
    EXPECT_EQ(frame.Count(fx - r, fy - r, fx + r, fy + r, isPlayer), 0)
        << "the floor beside the player is drawn in the player's colour";

    // The coin counter's text: pixels of its colour inside its rectangle, centred there.
    const platform::GameObject* counter = level.world.Find(kCoinCounter);
    ASSERT_NE(counter, nullptr);
    // The rectangle comes from the level loaded here, so it fits the screenshot only because that
    // world has the run's screen size.
    const platform::ScreenRect rect = counter->GetComponent<platform::UiRect>()->ScreenRect();
    const Vec3 ink(counter->GetComponent<platform::UiText>()->color());
    // Each channel must be within 0.08 of the text colour, about 20 steps of 255, so strongly
    // blended edge pixels are not counted.
    auto isInk = [&](Vec3 c) { return glm::all(glm::lessThan(glm::abs(c - ink), Vec3(0.08f))); };
    const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    const int x1 = static_cast<int>(rect.x + rect.width),
              y1 = static_cast<int>(rect.y + rect.height);
    const int xm = static_cast<int>(rect.Center().x);
    const int inkLeft = frame.Count(x0, y0, xm, y1, isInk);
    const int inkRight = frame.Count(xm, y0, x1, y1, isInk);
    // The limits work together: over 40 pixels rules out a missing text, under a quarter of the
    // rectangle rules out a filled block, and each half needs more than a quarter of the ink. With
    // 200 ink pixels, each side must hold more than 50.
    EXPECT_GT(inkLeft + inkRight, 40) << "no text in the coin counter";
    EXPECT_LT(inkLeft + inkRight, (x1 - x0) * (y1 - y0) / 4) << "a block, not text";
    EXPECT_GT(inkLeft, (inkLeft + inkRight) / 4) << "the counter's text is not centred";
    EXPECT_GT(inkRight, (inkLeft + inkRight) / 4) << "the counter's text is not centred";
}

// Two runs of equal length differ in the input script alone. The idle one proves that the start
// message does not appear by itself, so its presence in the other is due to the tap.
TEST(WindowRunTest, TappingTheStartButtonWhileDrawingStartsTheGame) {
    const std::string started = "GameController: Start Game (level 1)\n";
    TempDir idleData;
    const ProcessResult idle = RunOffscreen(idleData, "--seconds 2");
    if (NoOffscreenGl(idle))
        GTEST_SKIP() << "no offscreen OpenGL here: " << idle.err;
    ASSERT_EQ(idle.exitCode, 0) << idle.err;
    EXPECT_EQ(idle.out.find(started), std::string::npos) << "started without a tap: " << idle.out;

    // A second fresh folder keeps anything the idle run saved from reaching this one. No skip is
    // needed here, as the idle run has already shown that drawing works.
    TempDir data;
    const ProcessResult run = RunOffscreen(
        data, "--seconds 2 --input " + Quote(kSourceDir + "/tests/scripts/start_game.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(started), std::string::npos) << run.out;
}

// Takes variables out of this process's environment (and so the game's) for one test.
class WithoutEnvironment {
  public:
    explicit WithoutEnvironment(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            const char* v = std::getenv(n.c_str());
            // The value is copied before unsetenv, which may invalidate the pointer getenv
            // returned. nullopt marks a variable that was not set, as distinct from one set to an
            // empty string.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n.c_str());
        }
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests get their environment back. Variables that were not set before stay unset.
    ~WithoutEnvironment() {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (saved_[i])
                setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
        }
    }

  private:
    // The two vectors run in parallel: saved_[i] is the former value of names_[i].
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> saved_;
};

TEST(WindowRunTest, WithoutADisplayTheGameSaysSoInOneLineAndPlaysHeadless) {
    // This must exist before RunGame, since the child inherits the environment as it is when
    // started. SDL_VIDEODRIVER goes too, because SDL would use a driver named there even with no
    // display.
    WithoutEnvironment noDisplay({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    TempDir data;
    const ProcessResult run =
        RunGame("--seconds 0.3 --level " + Quote(kShippedLevel) + " --data-dir " +
                Quote(data.str()) + " --report " + Quote(data.str() + "/report.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("running headless"), std::string::npos) << run.err;
    std::ifstream in(data.path() / "report.json");
    // The report shows that the game played its time after the message instead of stopping there.
    EXPECT_GE(nlohmann::json::parse(in)["game_seconds"].get<double>(), 0.3);
}

// There is no skip for missing OpenGL: even on such a machine a bad size has to give code 2, not
// the 1 of a failed window.
TEST(WindowRunTest, ABadWindowSizeIsAOneLineErrorWithExitCodeTwo) {
    // In turn: a zero width, no separator, no height, no digits, a third number, and a width that
    // is too large.
    for (const char* size : {"0x960", "540", "540x", "axb", "540x960x2", "99999x960"}) {
        const ProcessResult run = RunGame(std::string("--offscreen --size ") + size);
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("--size"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace gf::test
