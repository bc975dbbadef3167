// The window drawing a small scene offscreen, read back pixel by pixel: meshes in their material
// colours where the camera sees them (two-tone ones split top and bottom, patterned ones with their
// seams where the world puts them), interface pictures in
// their shapes, text, a dimmed button, the developer overlay, and the same scene through the
// OpenGL ES shaders.
#include <gtest/gtest.h>

#include "app/Screenshot.h"
#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderView.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

using gf::test::Screenshot;

constexpr int kWidth = 320;
constexpr int kHeight = 480;
const Vec3 kRed(0.9f, 0.1f, 0.1f);
const Vec3 kBlue(0.1f, 0.2f, 0.9f);
const Vec3 kYellow(0.95f, 0.85f, 0.1f);
const Vec3 kGreen(0.1f, 0.8f, 0.2f);
const Vec3 kFogGreen(0.0f, 1.0f, 0.0f);

class WindowRenderTest : public ::testing::Test {
  protected:
    void Open(bool gles = false, bool depthBuffer = false) {
        OpenWindow(gles, depthBuffer);
        if (window)
            BuildScene();
    }

    // The window alone, over the world as it is.
    void OpenWindow(bool gles, bool depthBuffer) {
        window.reset();
        GameWindowConfig config;
        config.window.width = kWidth;
        config.window.height = kHeight;
        config.window.offscreen = true;
        config.window.preferGles = gles;
        config.window.depthBuffer = depthBuffer;
        std::string error, warning;
        window = GameWindow::Open(config, error, warning);
        if (!window)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        EXPECT_EQ(warning, "");
        window->Attach(world);
    }

    Material* MakeMaterial(Vec3 color, const Vec3* second = nullptr) {
        auto* m = world.CreateObject("Material")->AddComponent<Material>();
        m->color = Vec4(color, 1.0f);
        if (second) {
            m->secondColor = Vec4(*second, 1.0f);
            m->hasSecondColor = true;
        }
        return m;
    }

    GameObject* Mesh(const char* name, Vec3 at, const Material* material) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale(Vec3(2.0f));
        o->AddComponent<MeshRenderer>()->SetMaterials({material});
        return o;
    }

    GameObject* Ui(const char* name, Vec2 min, Vec2 max) {
        GameObject* o = world.CreateObject(name);
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = Vec2(0.0f);
        rect->offsetMin = min;
        rect->offsetMax = max;
        return o;
    }

    void BuildScene() {
        // The camera ten metres back, looking along +Z at the origin.
        world.CreateObject("Camera")->transform().SetLocalPosition(Vec3(0.0f, 0.0f, -10.0f));
        world.Find("Camera")->AddComponent<Camera>();
        Mesh("RedBox", Vec3(-2.0f, 0.0f, 0.0f), MakeMaterial(kRed));
        Mesh("TwoTone", Vec3(2.0f, 0.0f, 0.0f), MakeMaterial(kBlue, &kYellow));
        // Panels half a metre wide and high: seams at every multiple of 0.5 m in x and y.
        Material* panels = MakeMaterial(kGreen);
        panels->pattern = MaterialPattern::Panels;
        panels->patternColor = Vec4(kRed, 1.0f);
        panels->patternSize = 0.5f;
        panels->patternLine = 0.1f;
        Mesh("Panelled", Vec3(0.0f, -2.2f, 0.0f), panels);

        auto* dot = Ui("Dot", Vec2(20, 20), Vec2(120, 120))->AddComponent<UiImage>();
        dot->SetColor(Vec4(kGreen, 1.0f));
        dot->SetPicture("circle");

        GameObject* label = Ui("Label", Vec2(20, 380), Vec2(300, 460));
        label->AddComponent<UiImage>()->SetColor(Vec4(1.0f));
        auto* text = label->AddComponent<UiText>();
        text->SetText("GADGETS");
        text->SetColor(Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        text->SetFontSize(48);

        GameObject* button = Ui("Button", Vec2(200, 20), Vec2(300, 120));
        button->AddComponent<UiImage>()->SetColor(Vec4(1.0f));
        button->AddComponent<UiButton>()->SetInteractable(false);
    }

    // Two frames (the overlay lays itself out in the first), then the pixels.
    Screenshot Render() {
        world.Step(1.0f / 60.0f);
        window->Draw(1.0f / 60.0f);
        window->Draw(1.0f / 60.0f);
        std::vector<std::uint8_t> rgb;
        int w = 0, h = 0;
        window->ReadPixels(rgb, w, h);
        Screenshot shot;
        shot.Assign(w, h, std::move(rgb));
        return shot;
    }

    Vec2 ScreenOf(Vec3 world) const {
        return Vec2(RenderView::FromWorld(this->world).WorldToScreen(world));
    }

    // Pixels around a screen point that are a lit shade of `colour`.
    // Pixels of two frames whose colours lie further apart than `most` (0: any difference).
    static int Differing(const Screenshot& a, const Screenshot& b, float most) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                differing += glm::length(a.At(x, y) - b.At(x, y)) > most;
        }
        return differing;
    }

    static int ShadesAround(const Screenshot& s, Vec2 at, Vec3 colour, int r = 4) {
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        return s.Count(x - r, y - r, x + r, y + r,
                       [&](Vec3 c) { return Screenshot::IsShadeOf(c, colour); });
    }

    World world;
    std::unique_ptr<GameWindow> window;
};

TEST_F(WindowRenderTest, MeshesShowTheirMaterialColoursWhereTheCameraSeesThem) {
    Open();
    const Screenshot shot = Render();
    ASSERT_EQ(shot.width(), kWidth);
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kRed), 64);
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kBlue), 0);
    // Two-tone: the second colour on the upper half, the first below.
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(2.0f, 0.5f, -1.0f)), kYellow), 64);
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(2.0f, -0.5f, -1.0f)), kBlue), 64);
    // Nothing red where there is no mesh (sky).
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(0.0f, 3.0f, 0.0f)), kRed), 0);
}

TEST_F(WindowRenderTest, APatternedSurfaceShowsItsSeamsWhereTheWorldPutsThem) {
    Open();
    const Screenshot shot = Render();
    // The front face of the panelled box: x from -1 to 1, y from -3.2 to -1.2, at z = -1.
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        SCOPED_TRACE("panel at x " + std::to_string(x));
        EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(x, -1.75f, -1.0f)), kGreen, 2), 16);
        EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(x, -2.0f, -1.0f)), kRed, 1), 4)
            << "a rail between panels";
    }
    for (float x : {-0.5f, 0.0f, 0.5f}) {
        SCOPED_TRACE("seam at x " + std::to_string(x));
        EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(x, -1.75f, -1.0f)), kRed, 1), 4);
    }
}

TEST_F(WindowRenderTest, APatternedFloorDrawnAfterWhatStandsOnItLooksAsInOneProgram) {
    Open();
    // A tiled floor under the boxes and a wall of each other pattern behind and between them, so
    // that patterned and plain surfaces hide one another both ways.
    auto patterned = [&](const char* name, MaterialPattern pattern, Vec3 at, Vec3 size) {
        Material* m = MakeMaterial(kYellow);
        m->pattern = pattern;
        m->patternColor = Vec4(kBlue, 1.0f);
        m->patternSize = 0.4f;
        m->patternLine = 0.08f;
        GameObject* o = Mesh(name, at, m);
        o->transform().SetLocalScale(size);
    };
    patterned("Floor", MaterialPattern::Tiles, Vec3(0.0f, -1.5f, 4.0f), Vec3(12.0f, 1.0f, 12.0f));
    patterned("Back", MaterialPattern::Planks, Vec3(0.0f, 1.0f, 3.0f), Vec3(8.0f, 6.0f, 0.5f));
    patterned("Between", MaterialPattern::Checker, Vec3(0.0f, 0.5f, 0.5f), Vec3(1.0f, 3.0f, 1.0f));
    SceneRenderer& renderer = window->sceneRenderer();
    renderer.SetOptions({/*programPerPattern=*/false, /*patternedLast=*/false});
    const Screenshot before = Render();
    renderer.SetOptions({true, true});
    const Screenshot after = Render();
    EXPECT_EQ(Differing(after, before, 1.5f / 255.0f), 0);
    // The scene shows every surface: the red box in front of the floor, each pattern's colours.
    EXPECT_EQ(ShadesAround(after, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kRed), 64);
    EXPECT_GT(
        after.Count(0, 0, kWidth, kHeight, [](Vec3 c) { return Screenshot::IsShadeOf(c, kBlue); }),
        500);
    EXPECT_GT(after.Count(0, 0, kWidth, kHeight,
                          [](Vec3 c) { return Screenshot::IsShadeOf(c, kYellow); }),
              500);
}

// The game's window has no depth buffer of its own (a software rasteriser copies into it faster):
// the 3D pass is drawn into a framebuffer that has one and copied over the window, pixel for
// pixel as it would have been drawn straight into a window with a depth buffer.
TEST_F(WindowRenderTest, AWindowWithoutADepthBufferShowsTheScenePixelForPixelAsOneWithIt) {
    Open(/*gles=*/false, /*depthBuffer=*/true);
    // Boxes in front of a wall, one of them half inside it: only the depth test sorts them.
    Material* wall = MakeMaterial(kYellow);
    wall->pattern = MaterialPattern::Planks;
    wall->patternColor = Vec4(kBlue, 1.0f);
    wall->patternSize = 0.4f;
    wall->patternLine = 0.08f;
    Mesh("Wall", Vec3(0.0f, 0.0f, 1.5f), wall)->transform().SetLocalScale(Vec3(8, 6, 1));
    Mesh("HalfIn", Vec3(0.0f, 2.0f, 1.5f), MakeMaterial(kGreen));
    for (const bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES" : "desktop OpenGL");
        OpenWindow(gles, /*depthBuffer=*/true);
        if (gles && window->window().dialect() != GlDialect::Es300)
            continue;  // no OpenGL ES here
        const Screenshot withDepth = Render();
        OpenWindow(gles, /*depthBuffer=*/false);
        const Screenshot without = Render();
        ASSERT_EQ(without.width(), withDepth.width());
        // The interface is blended into the window; the software rasteriser rounds a blend into
        // a window without a depth buffer its own way: one level at most in each channel (three
        // channels a level apart are sqrt(3) levels apart, one two levels apart is not within).
        EXPECT_EQ(Differing(without, withDepth, 1.75f / 255.0f), 0);
        EXPECT_EQ(ShadesAround(without, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kRed), 64);
        EXPECT_GT(ShadesAround(without, ScreenOf(Vec3(0.0f, 2.0f, 0.5f)), kGreen), 0);
    }
}

// Meshes wholly outside the view are left out of the frame, which shows the same pixels: one
// behind the camera, one far to the side, one just past the top edge; a mesh reaching into the
// view from outside it is kept.
TEST_F(WindowRenderTest, MeshesOutsideTheViewAreLeftOutAndTheFrameStaysTheSame) {
    Open();
    Mesh("Behind", Vec3(0.0f, 0.0f, -14.0f), MakeMaterial(kGreen));
    Mesh("FarLeft", Vec3(-40.0f, 0.0f, 0.0f), MakeMaterial(kGreen));
    Mesh("AboveTop", Vec3(0.0f, 12.0f, 0.0f), MakeMaterial(kGreen));
    // A bar from the middle of the view to well past its edge, its centre outside the view.
    const Vec3 purple(0.6f, 0.1f, 0.7f);
    GameObject* reaching = Mesh("ReachingIn", Vec3(-9.0f, 3.0f, 0.0f), MakeMaterial(purple));
    reaching->transform().SetLocalScale(Vec3(18.0f, 0.5f, 0.5f));
    SceneRenderer& renderer = window->sceneRenderer();
    SceneRenderer::Options all;
    all.cullOutsideView = false;
    renderer.SetOptions(all);
    const Screenshot every = Render();
    const std::size_t everyCount = renderer.drawnInstances();
    renderer.SetOptions({});
    const Screenshot culled = Render();
    EXPECT_EQ(renderer.drawnInstances(), everyCount - 3);
    EXPECT_EQ(Differing(every, culled, 0.0f), 0);
    const Vec2 centre = ScreenOf(Vec3(-9.0f, 3.0f, 0.0f));
    EXPECT_TRUE(centre.x < 0.0f || centre.x > kWidth) << "the bar's centre is in the view";
    EXPECT_GT(culled.Count(0, 0, kWidth, kHeight,
                           [&](Vec3 c) { return Screenshot::IsShadeOf(c, purple); }),
              100)
        << "the bar reaching in from outside is drawn";
}

TEST_F(WindowRenderTest, WorkMovedToTheVertexStageLeavesEveryPatternUnderFogAsItWas) {
    Open();
    // Each pattern on a floor or a wall running away from the camera, under fog that thickens
    // over them, so that the colours, the seams' footprints and the fog all vary across them.
    RenderSettings& settings = world.renderSettings();
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogStartDistance = 6.0f;
    settings.fogEndDistance = 24.0f;
    settings.fogColor = Vec4(0.2f, 0.9f, 0.4f, 1.0f);
    auto patterned = [&](const char* name, MaterialPattern pattern, Vec3 at, Vec3 size) {
        Material* m = MakeMaterial(kYellow);
        m->pattern = pattern;
        m->patternColor = Vec4(kBlue, 1.0f);
        m->patternSize = 0.6f;
        m->patternLine = 0.06f;
        Mesh(name, at, m)->transform().SetLocalScale(size);
    };
    patterned("Tiles", MaterialPattern::Tiles, Vec3(-3.0f, -2.5f, 6.0f), Vec3(6.0f, 1.0f, 16.0f));
    patterned("Planks", MaterialPattern::Planks, Vec3(3.0f, -2.5f, 6.0f), Vec3(6.0f, 1.0f, 16.0f));
    patterned("Checker", MaterialPattern::Checker, Vec3(-4.5f, 1.0f, 6.0f),
              Vec3(0.5f, 5.0f, 16.0f));
    patterned("Panels", MaterialPattern::Panels, Vec3(4.5f, 1.0f, 6.0f), Vec3(0.5f, 5.0f, 16.0f));
    world.Find("Camera")->transform().SetLocalRotation(
        glm::angleAxis(glm::radians(20.0f), Vec3(1.0f, 0.0f, 0.0f)));
    SceneRenderer& renderer = window->sceneRenderer();
    SceneRenderer::Options atPixel;
    atPixel.workAtVertex = false;
    renderer.SetOptions(atPixel);
    const Screenshot before = Render();
    renderer.SetOptions({});
    const Screenshot after = Render();
    int differing = 0, partlyFogged = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += glm::length(after.At(x, y) - before.At(x, y)) > 1.5f / 255.0f;
            // Between the yellow tiles and the fog: fogged part of the way.
            const Vec3 c = after.At(x, y);
            partlyFogged += c.y > 0.6f && c.x > 0.3f && c.x < 0.7f;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(partlyFogged, 1000);
    // The seams: blue, seen through the fog.
    EXPECT_GT(after.Count(0, 0, kWidth, kHeight, [](Vec3 c) { return c.z > c.x + 0.1f; }), 200);
}

TEST_F(WindowRenderTest, TheSkyIsLeftOutOnlyWhereAFloorHidesAllOfItAndTheFrameStaysTheSame) {
    Open();
    world.renderSettings().sky.topColor = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    GameObject* floor = Mesh("Floor", Vec3(0.0f, -2.5f, 0.0f), MakeMaterial(kYellow));
    floor->transform().SetLocalScale(Vec3(80.0f, 1.0f, 80.0f));
    struct Case {
        const char* what;
        float pitchDegrees;  // down from level
        bool skyShows;
    };
    const Case cases[] = {{"looking level", 0.0f, true},
                          {"looking a little down", 10.0f, true},
                          {"looking down at the floor", 55.0f, false}};
    SceneRenderer& renderer = window->sceneRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Find("Camera")->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(c.pitchDegrees), Vec3(1.0f, 0.0f, 0.0f)));
        SceneRenderer::Options always;
        always.skipHiddenSky = false;
        renderer.SetOptions(always);
        const Screenshot drawn = Render();
        renderer.SetOptions({});
        const Screenshot skipped = Render();
        EXPECT_EQ(renderer.skyDrawn(), c.skyShows);
        int differing = 0, sky = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                differing += glm::length(skipped.At(x, y) - drawn.At(x, y)) > 1.5f / 255.0f;
                // The top rows, above the boxes and the interface.
                sky += y < 16 && drawn.At(x, y).z > 0.6f && drawn.At(x, y).x < 0.5f;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(sky > 0, c.skyShows) << sky << " sky pixels";
    }
}

TEST_F(WindowRenderTest, AScaledDownScenePassFillsTheWindowUnderAFullSizeInterface) {
    Open();
    const Screenshot full = Render();
    window->sceneRenderer().SetOptions({true, true, /*renderScale=*/0.5f});
    const Screenshot half = Render();
    ASSERT_EQ(half.width(), kWidth);
    // The same picture stretched: the meshes where they were, in their colours, only their edges
    // softer; nothing left unfilled.
    EXPECT_EQ(ShadesAround(half, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kRed), 64);
    EXPECT_EQ(ShadesAround(half, ScreenOf(Vec3(2.0f, 0.5f, -1.0f)), kYellow), 64);
    EXPECT_EQ(ShadesAround(half, ScreenOf(Vec3(2.0f, -0.5f, -1.0f)), kBlue), 64);
    int near = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (glm::length(half.At(x, y) - full.At(x, y)) < 0.1f)
                ++near;
        }
    }
    EXPECT_GT(near, kWidth * kHeight * 95 / 100);
    // The interface is drawn at the window's own resolution: the circle as sharp as before.
    auto green = [](Vec3 c) { return glm::all(glm::lessThan(glm::abs(c - kGreen), Vec3(0.02f))); };
    EXPECT_EQ(half.Count(20, 20, 120, 120, green), full.Count(20, 20, 120, 120, green));
}

TEST_F(WindowRenderTest, TheSkyRunsFromHorizonToTopAndFogSwallowsFarMeshes) {
    Open();
    RenderSettings& settings = world.renderSettings();
    settings.sky.topColor = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    settings.sky.horizonColor = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogStartDistance = 1.0f;
    settings.fogEndDistance = 5.0f;  // the boxes are about nine metres away
    settings.fogColor = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    const Screenshot shot = Render();
    // The camera looks level: the middle row is the horizon, the top edge 30 degrees up.
    const Vec3 horizon = shot.At(kWidth / 2, kHeight / 2 - 40);
    const Vec3 top = shot.At(kWidth / 2, 2);
    EXPECT_GT(horizon.x, 0.8f);
    EXPECT_LT(top.x, 0.3f);
    EXPECT_GT(top.z, 0.9f);
    auto fogged = [](Vec3 c) { return glm::length(c - kFogGreen) < 0.05f; };
    const Vec2 box = ScreenOf(Vec3(-2.0f, 0.0f, -1.0f));
    EXPECT_EQ(shot.Count(static_cast<int>(box.x) - 4, static_cast<int>(box.y) - 4,
                         static_cast<int>(box.x) + 4, static_cast<int>(box.y) + 4, fogged),
              64);
}

TEST_F(WindowRenderTest, InterfacePicturesKeepTheirShapeTextIsDrawnAndDisabledButtonsDim) {
    Open();
    const Screenshot shot = Render();
    auto green = [](Vec3 c) { return glm::all(glm::lessThan(glm::abs(c - kGreen), Vec3(0.02f))); };
    // The circle fills its centre and leaves its rectangle's corners.
    EXPECT_EQ(shot.Count(60, 60, 80, 80, green), 400);
    EXPECT_EQ(shot.Count(20, 20, 30, 30, green), 0);
    // A circle of diameter 100 covers about pi/4 of its square.
    const int area = shot.Count(20, 20, 120, 120, green);
    EXPECT_NEAR(area, 7854, 300);

    auto black = [](Vec3 c) { return glm::length(c) < 0.1f; };
    const int ink = shot.Count(20, 380, 300, 460, black);
    EXPECT_GT(ink, 500) << "no text";
    EXPECT_LT(ink, 280 * 80 / 2) << "a block, not letters";

    const Vec3 dimmed = shot.At(250, 70);
    EXPECT_NEAR(dimmed.x, UiDrawList::kDimmed, 0.1f);
    EXPECT_NEAR(dimmed.y, UiDrawList::kDimmed, 0.1f);
}

TEST_F(WindowRenderTest, TheDeveloperOverlayDrawsOverTheGame) {
    Open();
    const Screenshot without = Render();
    window->overlay().SetVisible(true);
    const Screenshot with = Render();
    int changed = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (glm::length(with.At(x, y) - without.At(x, y)) > 0.05f)
                ++changed;
        }
    }
    EXPECT_GT(changed, 10000);
}

TEST_F(WindowRenderTest, TheOpenGlEsShadersDrawTheSameScene) {
    Open(/*gles=*/true);
    if (window->window().dialect() != GlDialect::Es300)
        GTEST_SKIP() << "no OpenGL ES here";
    const Screenshot shot = Render();
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kRed), 64);
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(2.0f, 0.5f, -1.0f)), kYellow), 64);
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(0.25f, -1.75f, -1.0f)), kGreen, 2), 16);
    EXPECT_EQ(ShadesAround(shot, ScreenOf(Vec3(0.0f, -1.75f, -1.0f)), kRed, 1), 4);
    EXPECT_GT(shot.Count(20, 380, 300, 460, [](Vec3 c) { return glm::length(c) < 0.1f; }), 500);
    // The scaled-down 3D pass stretches through the same calls.
    window->sceneRenderer().SetOptions({true, true, /*renderScale=*/0.5f});
    const Screenshot half = Render();
    EXPECT_EQ(ShadesAround(half, ScreenOf(Vec3(-2.0f, 0.0f, -1.0f)), kRed), 64);
    EXPECT_EQ(ShadesAround(half, ScreenOf(Vec3(2.0f, 0.5f, -1.0f)), kYellow), 64);
}

}  // namespace
}  // namespace platform
