// The player walks by joystick in a headless run of the real level, seen through the run report.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

// Where the level puts the player, and its speed at level 0.
constexpr float kStartX = 0.0f;
constexpr float kStartZ = -5.5f;
constexpr float kLevel0Speed = 4.0f;
// The inside face of room 1's east wall.
constexpr float kEastWallX = 12.0f;

nlohmann::json PlayerAfter(const TempDir& data, const std::string& script) {
    const ProcessResult run = RunGame("--headless --data-dir " + Quote(data.str()) + " --input " +
                                      Quote(script) + " --report " + Quote(data.str() + "/r.json"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(data.path() / "r.json");
    return nlohmann::json::parse(in)["player"];
}

TEST(PlayerWalkTest, HoldingTheJoystickRightWalksAlongTheCamerasRightForTheHeldTime) {
    TempDir data;
    const nlohmann::json player = PlayerAfter(data, kSourceDir + "/tests/scripts/walk_right.json");
    const float x = player["position"][0].get<float>();
    const float z = player["position"][2].get<float>();
    // The camera looks along +Z, so its right is +X: 2 s at level-0 speed.
    EXPECT_NEAR(x - kStartX, 2.0f * kLevel0Speed, 0.5f);
    EXPECT_NEAR(z, kStartZ, 0.05f);
    EXPECT_EQ(player["items"], 0);
}

TEST(PlayerWalkTest, WalkingIntoAWallStopsAtTheWall) {
    TempDir data;
    std::ofstream(data.path() / "long.json")
        << R"([{"at": 0.5, "joystick": [1, 0]}, {"at": 8, "joystick": [0, 0]}])";
    const nlohmann::json player = PlayerAfter(data, data.str() + "/long.json");
    const float x = player["position"][0].get<float>();
    EXPECT_LT(x, kEastWallX);
    EXPECT_GT(x, kEastWallX - 1.5f);  // stopped against it, not short of it
    EXPECT_NEAR(player["position"][2].get<float>(), kStartZ, 0.05f);
}

}  // namespace
}  // namespace gf::test
