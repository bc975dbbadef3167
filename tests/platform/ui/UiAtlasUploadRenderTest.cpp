// Outlined texts of two sizes drawn offscreen on a window's first frame and read back: the atlas
// made blank when the renderer starts and given only the rows its faces were baked into draws the
// same pixels as the whole atlas uploaded after the bake, through the desktop and the OpenGL ES
// shaders alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/GameWindow.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiText.h"

namespace platform::atlas_upload_test {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

void AddText(World& world, const char* text, float size, float y) {
    GameObject* object = world.CreateObject(text);
    auto* rect = object->AddComponent<UiRect>();
    rect->offsetMin = Vec2(-170.0f, -40.0f);
    rect->offsetMax = Vec2(170.0f, 40.0f);
    auto* label = object->AddComponent<UiText>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetOutline(3.0f);
    object->transform().SetPosition(Vec3(kWidth / 2, y, 0.0f));
}

// The first frame of a new window over the texts, uploading the atlas whole or by its baked rows.
std::vector<std::uint8_t> FirstFrame(bool gles, bool wholeAtlas, bool& skipped) {
    World world;
    GameWindowConfig config;
    config.window.width = kWidth;
    config.window.height = kHeight;
    config.window.offscreen = true;
    config.window.preferGles = gles;
    std::string error, warning;
    std::unique_ptr<GameWindow> window = GameWindow::Open(config, error, warning);
    skipped = !window || (gles && window->window().dialect() != GlDialect::Es300);
    if (skipped)
        return {};
    UiRenderer::Options options;
    options.wholeAtlasUploads = wholeAtlas;
    window->uiRenderer().SetOptions(options);
    window->Attach(world);
    AddText(world, "UPGRADES $6.0k", 44.0f, 120.0f);
    AddText(world, "Gamepad shelf storage 120", 24.0f, 400.0f);
    world.Step(1.0f / 60.0f);
    window->Draw(1.0f / 60.0f);
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    window->ReadPixels(rgb, w, h);
    return rgb;
}

TEST(UiAtlasUploadRenderTest, TextFromTheBakedRowsAloneMatchesTheWholeAtlasUploaded) {
    for (const bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES" : "desktop OpenGL");
        bool skipped = false;
        const std::vector<std::uint8_t> whole = FirstFrame(gles, true, skipped);
        if (skipped && !gles)
            GTEST_SKIP() << "no offscreen OpenGL here";
        if (skipped)
            continue;  // no OpenGL ES here; the desktop row has run
        const std::vector<std::uint8_t> rows = FirstFrame(gles, false, skipped);
        ASSERT_EQ(rows.size(), whole.size());
        int white = 0;
        for (std::size_t i = 0; i + 2 < whole.size(); i += 3)
            white += whole[i] > 240 && whole[i + 1] > 240 && whole[i + 2] > 240;
        EXPECT_GT(white, 1000) << "the letters are drawn";
        int differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            differing += whole[i] != rows[i];
        EXPECT_EQ(differing, 0) << "channels differ between the two uploads";
    }
}

}  // namespace
}  // namespace platform::atlas_upload_test
