// The room as the executable draws it offscreen at two phone sizes: the floor round the player at
// the start of level 1 is patterned, not one flat colour, at the same share of the screen at both;
// and in every room the west wall's inside face reads as light as the east wall's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/ProcessRunner.h"
#include "app/Screenshot.h"
#include "core/GameController.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/RenderView.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

using platform::Vec3;

struct Size {
    int width;
    int height;
};

// The luminance of the pixels inside the screen rectangle, sorted.
std::vector<float> Luminances(const Screenshot& shot, int x0, int y0, int x1, int y1) {
    std::vector<float> out;
    for (int y = std::max(0, y0); y < std::min(shot.height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(shot.width(), x1); ++x) {
            const Vec3 c = shot.At(x, y);
            out.push_back(0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class RoomLookTest : public ::testing::TestWithParam<Size> {};

TEST_P(RoomLookTest, TheFloorRoundThePlayerIsPatternedNotOneFlatColour) {
    const Size size = GetParam();
    TempDir data;
    ASSERT_EQ(
        RunGame("prefs --data-dir " + Quote(data.str()) + " set IsNoFirstGame int 1").exitCode, 0);
    const std::string png = data.str() + "/frame.png";
    const ProcessResult run =
        RunGame("--offscreen --size " + std::to_string(size.width) + "x" +
                std::to_string(size.height) + " --level " + Quote(kShippedLevel) + " --data-dir " +
                Quote(data.str()) + " --seconds 1.5 --screenshot " + Quote(png) + " --report " +
                Quote(data.str() + "/report.json"));
    if (run.exitCode == 1 && (run.err.find("cannot open the video") != std::string::npos ||
                              run.err.find("no OpenGL") != std::string::npos)) {
        GTEST_SKIP() << "no offscreen OpenGL here: " << run.err;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Screenshot shot;
    ASSERT_TRUE(shot.Load(png));
    ASSERT_EQ(shot.width(), size.width);

    std::ifstream in(data.path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    const auto& p = report["player"]["position"];
    const Vec3 feet(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());

    // Where the camera looked from: the level loaded again, its rig on the player.
    platform::World world;
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    prefs->SetInt(GameController::IsNoFirstGameSaveKey, 1);
    world.SetPrefs(std::move(prefs));
    world.SetScreenSize(platform::Vec2(size.width, size.height));
    ASSERT_TRUE(platform::LevelLoader::LoadFile(world, kShippedLevel).ok());
    platform::GameObject* rig = world.Find("Level/Rooms/Room1/CameraRig");
    ASSERT_NE(rig, nullptr);
    rig->transform().SetPosition(feet);
    const platform::RenderView view = platform::RenderView::FromWorld(world);

    // A bare stretch of floor beside the player, 2.5 m square: nothing stands there at the start.
    const Vec3 a = view.WorldToScreen(feet + Vec3(2.0f, 0.0f, -0.5f));
    const Vec3 b = view.WorldToScreen(feet + Vec3(4.5f, 0.0f, -3.0f));
    const int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
    const int y0 = static_cast<int>(std::min(a.y, b.y)), y1 = static_cast<int>(std::max(a.y, b.y));
    ASSERT_GT((x1 - x0) * (y1 - y0), size.width * size.height / 100)
        << "the patch is a fair share of the screen";
    const std::vector<float> l = Luminances(shot, x0, y0, x1, y1);
    ASSERT_FALSE(l.empty());
    const float low = l[l.size() / 20], high = l[l.size() * 19 / 20];
    EXPECT_GT(high - low, 0.06f) << "the floor between " << x0 << "," << y0 << " and " << x1 << ","
                                 << y1 << " runs only from " << low << " to " << high;
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, RoomLookTest,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The median luminance of the inside face of room `room`'s wall on side `side` (-1 west, +1 east),
// as the executable draws it once the player has walked up to that wall at 540 × 960; false in
// `ok` with a reason when it cannot be measured here.
float InsideWallLuminance(int room, int side, std::string& skip) {
    TempDir data;
    const std::string prefs = "prefs --data-dir " + Quote(data.str()) + " set ";
    EXPECT_EQ(RunGame(prefs + "IsNoFirstGame int 1").exitCode, 0);
    EXPECT_EQ(RunGame(prefs + "LevelNumber int " + std::to_string(room)).exitCode, 0);
    const std::string script = data.str() + "/walk.json";
    std::ofstream(script) << R"([{"at": 0.3, "joystick": [)" << side
                          << R"(, 0]}, {"at": 3.8, "joystick": [0, 0]}])";
    const std::string png = data.str() + "/frame.png";
    const ProcessResult run =
        RunGame("--offscreen --size 540x960 --level " + Quote(kShippedLevel) + " --data-dir " +
                Quote(data.str()) + " --input " + Quote(script) + " --seconds 5 --screenshot " +
                Quote(png) + " --report " + Quote(data.str() + "/report.json"));
    if (run.exitCode == 1 && (run.err.find("cannot open the video") != std::string::npos ||
                              run.err.find("no OpenGL") != std::string::npos)) {
        skip = run.err;
        return 0.0f;
    }
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Screenshot shot;
    EXPECT_TRUE(shot.Load(png));
    std::ifstream in(data.path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    const auto& p = report["player"]["position"];
    const Vec3 feet(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());

    // Where the camera looked from: the level loaded again, the player put where it ended and the
    // camera rig given time to follow it there.
    platform::World world;
    auto store = std::make_unique<platform::MemoryPrefsStore>();
    store->SetInt(GameController::IsNoFirstGameSaveKey, 1);
    store->SetInt(GameVariables::LevelNumberSaveKey, room);
    world.SetPrefs(std::move(store));
    world.SetScreenSize(platform::Vec2(540.0f, 960.0f));
    EXPECT_TRUE(platform::LevelLoader::LoadFile(world, kShippedLevel).ok());
    const std::string roomPath = "Level/Rooms/Room" + std::to_string(room);
    platform::GameObject* player = world.Find(roomPath + "/Player");
    platform::GameObject* wall = world.Find(roomPath + "/Room" + std::to_string(room) +
                                            (side < 0 ? "WallWest" : "WallEast"));
    if (player == nullptr || wall == nullptr) {
        ADD_FAILURE() << "no player or wall in " << roomPath;
        return 0.0f;
    }
    player->GetComponent<platform::NavAgent>()->Warp(feet);
    for (int i = 0; i < 180; ++i)
        world.Step(1.0f / 60.0f);
    const platform::RenderView view = platform::RenderView::FromWorld(world);

    // Points on the face of the 0.5 m thick wall, above its dado and below its cap, along the
    // stretch beside the player.
    const float faceX = wall->transform().position().x - static_cast<float>(side) * 0.25f;
    std::vector<float> l;
    for (float y = 1.2f; y <= 2.5f; y += 0.1f) {
        for (float z = feet.z - 2.0f; z <= feet.z + 2.0f; z += 0.1f) {
            const Vec3 at = view.WorldToScreen(Vec3(faceX, y, z));
            const int x = static_cast<int>(at.x), yy = static_cast<int>(at.y);
            if (at.z <= 0.0f || x < 0 || x >= shot.width() || yy < 160 || yy >= shot.height())
                continue;
            const Vec3 c = shot.At(x, yy);
            l.push_back(0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z);
        }
    }
    EXPECT_GT(l.size(), 50u) << "the face is in view";
    if (l.empty())
        return 0.0f;
    std::sort(l.begin(), l.end());
    return l[l.size() / 2];
}

class WallLookTest : public ::testing::TestWithParam<int> {};

TEST_P(WallLookTest, TheWestWallsInsideFaceReadsAsLightAsTheEastWalls) {
    const int room = GetParam();
    std::string skip;
    const float west = InsideWallLuminance(room, -1, skip);
    if (!skip.empty())
        GTEST_SKIP() << "no offscreen OpenGL here: " << skip;
    const float east = InsideWallLuminance(room, 1, skip);
    ASSERT_GT(east, 0.1f);
    EXPECT_NEAR(west / east, 1.0f, 0.1f) << "west " << west << ", east " << east;
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, WallLookTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Room" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace gf::test
