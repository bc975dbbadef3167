// The interface drawn the cheap way against every quad shaded whole, offscreen, read back: rounded
// rectangles and circles cut into a shaded edge and a plain inside, and what opaque insides cover
// left unshaded, give the same pixels (within a level of rounding) through the desktop and the
// OpenGL ES shaders alike. The shapes sit at fractional positions, are see-through (a pixel
// covered by two pieces would show darker) or opaque, overlap one another both ways round (an
// opaque one over a see-through one and under one), and run from a HUD pill and a panel to
// rectangles too small to cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "support/OffscreenWindow.h"

namespace platform::cut_shapes_test {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

struct Shape {
    const char* picture;
    Vec2 center;
    Vec2 size;
    Vec4 color;
};

// In drawing order.
const Shape kShapes[] = {
    {"rounded", {180.3f, 60.6f}, {271.3f, 50.6f}, {0.1f, 0.1f, 0.15f, 0.7f}},   // a label pill
    {"rounded", {150.0f, 250.0f}, {300.0f, 260.0f}, {0.1f, 0.1f, 0.2f, 0.9f}},  // a panel
    {"rounded", {160.5f, 240.25f}, {260.7f, 90.2f}, {0.2f, 0.6f, 1.0f, 1.0f}},  // an opaque row
    {"rounded", {200.0f, 300.0f}, {80.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.5f}},    // over the row
    {"none", {190.0f, 420.0f}, {340.0f, 200.0f}, {0.9f, 0.5f, 0.1f, 0.6f}},
    {"none", {170.3f, 450.6f}, {300.4f, 150.2f}, {0.3f, 0.8f, 0.3f, 1.0f}},  // opaque over it
    {"rounded", {40.0f, 560.0f}, {5.5f, 30.0f}, {1.0f, 0.2f, 0.2f, 0.8f}},   // too thin to cut
    {"rounded", {90.2f, 560.7f}, {40.0f, 3.2f}, {1.0f, 0.2f, 0.2f, 0.8f}},
    {"circle", {280.4f, 450.6f}, {101.0f, 101.0f}, {1.0f, 0.8f, 0.1f, 0.8f}},  // a coin
    {"circle", {250.0f, 590.0f}, {90.5f, 50.3f}, {0.3f, 0.9f, 0.4f, 1.0f}},    // in a wide box
    {"circle", {300.5f, 480.5f}, {60.0f, 60.0f}, {0.9f, 0.1f, 0.9f, 0.5f}},    // over the coin
    {"circle", {150.0f, 620.0f}, {4.0f, 4.0f}, {1.0f, 1.0f, 1.0f, 0.9f}},      // too small to cut
};

void AddShapes(World& world) {
    for (const Shape& s : kShapes) {
        GameObject* object = world.CreateObject(s.picture);
        auto* rect = object->AddComponent<UiRect>();
        rect->offsetMin = -s.size * 0.5f;
        rect->offsetMax = s.size * 0.5f;
        auto* image = object->AddComponent<UiImage>();
        image->SetPicture(s.picture);
        image->SetColor(s.color);
        object->transform().SetPosition(Vec3(s.center, 0.0f));
    }
}

// Opaque quads hide what lies under them only where the window has a depth buffer to do it with;
// without one every quad is shaded, in the list's order.
TEST(UiCutShapesRenderTest, CutShapesAndHiddenQuadsDrawTheSamePixelsAsEveryQuadShadedWhole) {
    for (const bool depth : {true, false}) {
        SCOPED_TRACE(depth ? "window with a depth buffer" : "window without a depth buffer");
        gf::test::ForEachGlDialect(
            kWidth, kHeight,
            [depth](GameWindow& window, World& world) {
                AddShapes(world);
                world.Step(1.0f / 60.0f);

                std::vector<std::uint8_t> pixels[2];
                std::size_t vertices[2] = {0, 0};
                for (const bool cheap : {false, true}) {
                    window.uiList().SetCutShapes(cheap, 0.0f);  // however small
                    UiRenderer::Options options;
                    options.noHiding = !cheap;
                    window.uiRenderer().SetOptions(options);
                    window.Draw(1.0f / 60.0f);
                    vertices[cheap] = window.uiList().vertices().size();
                    EXPECT_EQ(window.uiRenderer().stats().hidden, cheap && depth);
                    int w = 0, h = 0;
                    window.ReadPixels(pixels[cheap], w, h);
                    ASSERT_EQ(pixels[cheap].size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
                }
                ASSERT_GT(vertices[1], vertices[0]) << "the shapes were cut";
                int differing = 0, worst = 0;
                for (std::size_t i = 0; i < pixels[0].size(); ++i) {
                    const int d = std::abs(int{pixels[0][i]} - int{pixels[1][i]});
                    differing += d > 0;
                    worst = std::max(worst, d);
                }
                // The software rasterizer rounds a plain quad's blend its own way: one level at
                // most.
                EXPECT_LE(worst, 1) << differing << " channels differ";
            },
            depth);
    }
}

}  // namespace
}  // namespace platform::cut_shapes_test
