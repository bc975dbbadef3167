// The interface font's atlas: a bake marks only the rows it wrote for upload, and the faces a
// world's texts use (shown or hidden) can be baked before the first frame, so opening a popup
// later bakes nothing.
#include "platform/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
namespace {

class FontAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string font = FontAtlas::FindSystemFont();
        ASSERT_FALSE(font.empty()) << "DejaVu Sans is part of the build's packages";
        ASSERT_TRUE(atlas.Load(font).ok());
    }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, ABakeMarksOnlyTheRowsItWrote) {
    ASSERT_NE(atlas.FaceFor(20), nullptr);
    ASSERT_TRUE(atlas.dirty());
    EXPECT_EQ(atlas.dirtyTop(), 0);
    const int firstBottom = atlas.dirtyBottom();
    EXPECT_LT(firstBottom, FontAtlas::kAtlasSize / 4) << "a small face fills a band, not the atlas";
    atlas.MarkUploaded();
    EXPECT_FALSE(atlas.dirty());

    ASSERT_NE(atlas.FaceFor(20), nullptr);
    EXPECT_FALSE(atlas.dirty()) << "a face baked before is not baked again";
    ASSERT_NE(atlas.FaceFor(40), nullptr);
    ASSERT_TRUE(atlas.dirty());
    EXPECT_GT(atlas.dirtyBottom(), firstBottom);
    EXPECT_LT(atlas.dirtyBottom() - atlas.dirtyTop(), FontAtlas::kAtlasSize / 2);
    // Every pixel outside the marked rows is as it was uploaded.
    const std::vector<std::uint8_t> before = atlas.pixels();
    atlas.MarkUploaded();
    ASSERT_NE(atlas.FaceFor(28), nullptr);
    const std::size_t rowBytes = FontAtlas::kAtlasSize;
    for (int y = 0; y < FontAtlas::kAtlasSize; y += 7) {
        if (y >= atlas.dirtyTop() && y < atlas.dirtyBottom())
            continue;
        ASSERT_TRUE(std::equal(before.begin() + y * rowBytes, before.begin() + (y + 1) * rowBytes,
                               atlas.pixels().begin() + y * rowBytes))
            << "row " << y << " changed outside the marked rows";
    }
}

TEST_F(FontAtlasTest, TheFacesOfHiddenTextsAreBakedAheadSoShowingThemBakesNothing) {
    World world;
    world.SetScreenSize(Vec2(1080, 1920));
    const Status loaded = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({"objects": [
      { "name": "UI", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
            "offsetMax": [0, 0] },
          { "type": "UiScaler", "referenceResolution": [540, 960] }],
        "children": [
          { "name": "Counter", "components": [
              { "type": "UiRect", "offsetMin": [-100, -20], "offsetMax": [100, 20] },
              { "type": "UiText", "text": "150", "fontSize": 38 }] },
          { "name": "Popup", "active": false, "children": [
              { "name": "Title", "components": [
                  { "type": "UiRect", "offsetMin": [-200, -40], "offsetMax": [200, 40] },
                  { "type": "UiText", "text": "UPGRADES", "fontSize": 46 }] } ] } ] }
    ]})"),
                                                "ui.json");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    std::vector<const GameObject*> scratch;
    UiDrawList::BakeFaces(world, atlas, scratch);
    EXPECT_EQ(atlas.faceCount(), 2u) << "the counter's and the hidden title's sizes";
    atlas.MarkUploaded();

    world.Find("UI/Popup")->SetActive(true);
    UiDrawList ui;
    ui.Build(world, &atlas);
    EXPECT_FALSE(ui.vertices().empty());
    EXPECT_FALSE(atlas.dirty()) << "showing the popup baked a face in the middle of play";
    EXPECT_EQ(atlas.faceCount(), 2u);
}

}  // namespace
}  // namespace platform
