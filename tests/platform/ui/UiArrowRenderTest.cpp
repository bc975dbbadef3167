// An arrow picture on a pivot drawn offscreen and read back: pointed right, its tip is right of
// the centre on the axis, its tail stops short of the left edge, and its head is wide at the base
// and narrows towards the tip, through the desktop and the OpenGL ES shaders alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Screenshot.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPivot.h"
#include "platform/ui/UiRect.h"
#include "support/OffscreenWindow.h"

namespace platform {
namespace {

using gf::test::Screenshot;

constexpr int kWidth = 320;
constexpr int kHeight = 480;
constexpr int kHalf = 50;  // the arrow's rectangle is 100 × 100
const Vec3 kYellow(1.0f, 0.85f, 0.1f);

// Pivot at the middle of the window, pointing right the way a screen-edge arrow turns its pivot.
void AddArrow(World& world) {
    GameObject* arrow = world.CreateObject("Arrow");
    arrow->AddComponent<UiPivot>();
    auto* rect = arrow->AddComponent<UiRect>();
    rect->offsetMin = Vec2(-kHalf);
    rect->offsetMax = Vec2(kHalf);
    auto* image = arrow->AddComponent<UiImage>();
    image->SetPicture("arrow");
    image->SetColor(Vec4(kYellow, 1.0f));
    arrow->transform().SetPosition(Vec3(kWidth / 2, kHeight / 2, 0.0f));
    arrow->transform().SetRotation(
        glm::quatLookAtLH(Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f)));
}

TEST(UiArrowRenderTest, AnArrowPointedRightIsDrawnWithItsTipOnTheRight) {
    gf::test::ForEachGlDialect(kWidth, kHeight, [](GameWindow& window, World& world) {
        AddArrow(world);
        world.Step(1.0f / 60.0f);
        window.Draw(1.0f / 60.0f);
        std::vector<std::uint8_t> rgb;
        int w = 0, h = 0;
        window.ReadPixels(rgb, w, h);
        Screenshot shot;
        shot.Assign(w, h, std::move(rgb));

        // Yellow pixels in the box [x0, x1) × [y0, y1) around the arrow's centre.
        const int cx = kWidth / 2, cy = kHeight / 2;
        auto yellow = [&](int x0, int y0, int x1, int y1) {
            return shot.Count(cx + x0, cy + y0, cx + x1, cy + y1, [](Vec3 c) {
                return glm::all(glm::lessThan(glm::abs(c - kYellow), Vec3(0.02f)));
            });
        };
        EXPECT_EQ(yellow(30, -2, 40, 2), 40) << "the tip's end, on the axis";
        EXPECT_EQ(yellow(-49, -2, -43, 2), 0) << "nothing at the far left: the tail is short";
        EXPECT_EQ(yellow(-24, -2, 24, 2), 48 * 4) << "the axis is filled through the middle";
        EXPECT_EQ(yellow(-12, -42, -8, -38), 16) << "the head's base is wide, above";
        EXPECT_EQ(yellow(-12, 38, -8, 42), 16) << "and below";
        EXPECT_EQ(yellow(30, -45, 40, -30) + yellow(30, 30, 40, 45), 0)
            << "the head narrows towards the tip";
        EXPECT_EQ(yellow(-45, -45, -30, -30) + yellow(-45, 30, -30, 45), 0)
            << "the tail is thinner than the head";
    });
}

}  // namespace
}  // namespace platform
