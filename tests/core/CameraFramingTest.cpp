// What the follow camera of the shipped game shows from where the player starts room 1: the first
// paying pad whole and clear of the HUD, and at least two fifths of the room, at the portrait sizes
// the game is played at.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"
#include "support/ScreenSizeName.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr const char* kFirstPad =
    "Level/Rooms/Room1/Room1RedComponentMachine/"
    "Room1RedComponentMachineBlank";
constexpr const char* kFirstPadActivator =
    "Level/Rooms/Room1/Room1RedComponentMachine/"
    "Room1RedComponentMachineBlank/Activator";
constexpr const char* kHud[] = {"UI/GameOverlay/GameOverlayBody/CoinCounter",
                                "UI/GameOverlay/GameOverlayBody/LevelLabel"};

// Room 1's floor, from its collider: 24 m across (x), 32 m deep (z), centred on the origin.
constexpr float kRoomWidth = 24.0f;
constexpr float kRoomDepth = 32.0f;

class CameraFramingTest : public test::ShellTest, public ::testing::WithParamInterface<Vec2> {
  protected:
    void SetUp() override {
        test::ShellTest::SetUp();
        world.SetScreenSize(GetParam());
        LoadGame();
        Frames();
    }

    const platform::Camera& camera() const {
        const platform::Camera* main = world.mainCamera();
        if (main == nullptr)
            throw std::runtime_error("no main camera");
        return *main;
    }

    // Where a floor point shows on the screen; false if it is behind the camera or off screen.
    bool OnScreen(Vec3 point, Vec2& at) const {
        const Vec3 screen = camera().WorldToScreenPoint(point);
        at = Vec2(screen.x, screen.y);
        const Vec2 size = world.screenSize();
        return screen.z > 0.0f && at.x >= 0.0f && at.x <= size.x && at.y >= 0.0f && at.y <= size.y;
    }
};

TEST_P(CameraFramingTest, TheFirstPayingPadShowsWholeAndClearOfTheHudFromTheStart) {
    // The bought machine's placeholder (2.4 m) and the pad the player stands on to pay (1.6 m).
    const platform::GameObject& spot = Obj(kFirstPad);
    const Vec3 centres[] = {spot.transform().position(),
                            Obj(kFirstPadActivator).transform().position()};
    const float halves[] = {1.2f, 0.8f};
    for (int i = 0; i < 2; ++i) {
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            const Vec3 point = centres[i] + Vec3(corner.x, 0.0f, corner.y) * halves[i];
            Vec2 at;
            EXPECT_TRUE(OnScreen(point, at)) << "corner " << corner.x << "," << corner.y
                                             << " of shape " << i << " at " << at.x << "," << at.y;
            for (const char* hud : kHud) {
                EXPECT_FALSE(Get<platform::UiRect>(hud).ScreenRect().Contains(at))
                    << "corner " << corner.x << "," << corner.y << " of shape " << i << " is under "
                    << hud;
            }
        }
    }
}

TEST_P(CameraFramingTest, AtLeastTwoFifthsOfTheFirstRoomShowFromTheStart) {
    // A 0.25 m grid over the floor: the share of its cells whose centre is on the screen.
    constexpr int kColumns = 96, kRows = 128;
    int shown = 0;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const Vec3 cell((column + 0.5f) * kRoomWidth / kColumns - kRoomWidth * 0.5f, 0.0f,
                            (row + 0.5f) * kRoomDepth / kRows - kRoomDepth * 0.5f);
            Vec2 at;
            shown += OnScreen(cell, at) ? 1 : 0;
        }
    }
    EXPECT_GE(static_cast<float>(shown) / (kColumns * kRows), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, CameraFramingTest,
                         ::testing::Values(Vec2(540.0f, 960.0f), Vec2(1080.0f, 1920.0f)),
                         gf::test::ScreenSizeName());

}  // namespace
}  // namespace gf
