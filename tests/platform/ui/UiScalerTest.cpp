// The interface under a UiScaler is laid out in reference pixels: on any portrait screen a button
// keeps its share of the width, its text its share of the height, and a label that follows a world
// point still lands on it; the factor blends the width and height ratios by the match setting.
#include "platform/ui/UiScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/FontAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"
#include "support/ScreenSizeName.h"

namespace platform {
namespace {

// A canvas made for 540 × 960 with a START button of 300 × 100 reference pixels in its middle.
constexpr const char* kCanvas = R"({ "objects": [
  { "name": "UI", "components": [
      { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
        "offsetMax": [0, 0] },
      { "type": "UiScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 0 }],
    "children": [
      { "name": "Start", "components": [
          { "type": "UiRect", "anchorMin": [0.5, 0.7], "anchorMax": [0.5, 0.7],
            "offsetMin": [-150, -50], "offsetMax": [150, 50] },
          { "type": "UiText", "text": "START", "fontSize": 40 }] } ] },
  { "name": "Unscaled", "components": [
      { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0],
        "offsetMax": [100, 40] }] }
]})";

TEST(UiScalerTest, TheFactorBlendsTheWidthAndHeightRatiosByTheMatch) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {{540, 960}, 0.0f, 1.0f},   {{1080, 1920}, 0.0f, 2.0f},    {{720, 1280}, 0.0f, 4.0f / 3},
        {{1080, 2340}, 0.0f, 2.0f}, {{1080, 2340}, 1.0f, 2.4375f}, {{1080, 3840}, 0.5f, 2.8284f},
        {{1080, 1920}, 3.0f, 2.0f},  // the match is clamped to 0 … 1
        {{0, 0}, 0.0f, 1.0f},        // no screen yet
    };
    World world;
    UiScaler& scaler = *world.CreateObject("Canvas")->AddComponent<UiScaler>();
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.FactorFor(c.screen), c.factor, 1e-3f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(UiScalerTest, TheJoystickIsSizedByTheScreenOfEachFrameAndTheScalersSettingsThen) {
    World world;
    UiScaler& scaler = *world.CreateObject("Canvas")->AddComponent<UiScaler>();
    world.SetScreenSize(Vec2(1080.0f, 1920.0f));
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.joystick().scale(), 2.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.joystick().scale(), 2.0f);

    // A resized window, then a scaler set to follow the height instead.
    world.SetScreenSize(Vec2(720.0f, 1280.0f));
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.joystick().scale(), 4.0f / 3.0f);
    world.SetScreenSize(Vec2(1080.0f, 2340.0f));
    scaler.matchWidthOrHeight = 1.0f;
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.joystick().scale(), 2.4375f);
    scaler.referenceResolution = Vec2(1080.0f, 2340.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.joystick().scale(), 1.0f);
}

class UiScalerLayoutTest : public ::testing::TestWithParam<Vec2> {
  protected:
    void SetUp() override {
        world.SetScreenSize(GetParam());
        const Status loaded =
            LevelLoader::LoadJson(world, nlohmann::json::parse(kCanvas), "ui.json");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        const std::string font = FontAtlas::FindSystemFont();
        ASSERT_FALSE(font.empty()) << "DejaVu Sans is part of the build's packages";
        ASSERT_TRUE(atlas.Load(font).ok());
        world.Step(1.0f / 60.0f);
    }

    World world;
    FontAtlas atlas;
};

TEST_P(UiScalerLayoutTest, AButtonKeepsItsShareOfTheWidthAndItsTextItsShareOfTheHeight) {
    const Vec2 screen = GetParam();
    const ScreenRect start = world.Find("UI/Start")->GetComponent<UiRect>()->ScreenRect();
    EXPECT_NEAR(start.width / screen.x, 300.0f / 540.0f, 1e-4f);
    EXPECT_NEAR(start.height / screen.y, 100.0f / 960.0f, 1e-4f);
    EXPECT_NEAR(start.Center().y / screen.y, 0.7f, 1e-4f);

    // The glyphs of START: their height is the font size's share of the screen, give or take the
    // rounding of the size to whole pixels.
    UiDrawList ui;
    ui.Build(world, &atlas);
    ASSERT_FALSE(ui.vertices().empty());
    float top = screen.y, bottom = 0.0f;
    for (const UiVertex& v : ui.vertices()) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    // The glyph boxes of 40 px capitals: 27 px, and their outline's 2 px above and below.
    const float atReference = (27.0f + 2.0f * 2.0f) / 960.0f;
    EXPECT_NEAR((bottom - top) / screen.y, atReference, 1.5f / 960.0f);

    // Outside the canvas a rectangle stays in screen pixels.
    const ScreenRect unscaled = world.Find("Unscaled")->GetComponent<UiRect>()->ScreenRect();
    EXPECT_FLOAT_EQ(unscaled.width, 100.0f);
    EXPECT_FLOAT_EQ(world.Find("Unscaled")->GetComponent<UiRect>()->scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, UiScalerLayoutTest,
                         ::testing::Values(Vec2(540.0f, 960.0f), Vec2(720.0f, 1280.0f),
                                           Vec2(1080.0f, 1920.0f)),
                         gf::test::ScreenSizeName());

}  // namespace
}  // namespace platform
