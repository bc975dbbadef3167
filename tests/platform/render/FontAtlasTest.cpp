// The interface font's atlas: a bake marks only the rows it wrote for upload, and the faces a
// world's texts use (shown or hidden) can be baked before the first frame, so opening a popup
// later bakes nothing; beside each texel it keeps the distance to the nearest letter's edge.
#include "platform/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The edge distances the outline is drawn from match, texel by texel around a round letter, the
// distance found by measuring to every inked texel near it, in pixels of the face (the small
// face is oversampled across: two texels make one pixel there).
TEST_F(FontAtlasTest, EachTexelKnowsHowFarTheNearestLetterEdgeIs) {
    struct Case {
        float size;
        float across;
    };
    for (const Case c : {Case{16, 2}, Case{40, 1}}) {
        const FontAtlas::Face* face = atlas.FaceFor(c.size);
        ASSERT_NE(face, nullptr);
        const FontAtlas::Glyph& g =
            face->glyphs[static_cast<std::size_t>(FontAtlas::GlyphIndex('O'))];
        const auto texel = [](float u) {
            return static_cast<int>(std::lround(u * FontAtlas::kAtlasSize));
        };
        const int x0 = texel(g.u0), y0 = texel(g.v0), x1 = texel(g.u1), y1 = texel(g.v1);
        ASSERT_GT(x1 - x0, 4);
        const auto at = [](const std::vector<std::uint8_t>& v, int x, int y) {
            return v[static_cast<std::size_t>(y) * FontAtlas::kAtlasSize +
                     static_cast<std::size_t>(x)];
        };
        int measured = 0;
        for (int y = y0 - FontAtlas::kPadding / 2; y < y1 + FontAtlas::kPadding / 2; ++y) {
            for (int x = x0 - FontAtlas::kPadding / 2; x < x1 + FontAtlas::kPadding / 2; ++x) {
                float nearest = FontAtlas::kEdgeRange;
                // Far enough out to find a neighbouring letter nearer than this one.
                const int reach = 2 * FontAtlas::kPadding;
                for (int iy = std::max(0, y0 - reach); iy < y1 + reach; ++iy) {
                    for (int ix = std::max(0, x0 - reach); ix < x1 + reach; ++ix) {
                        const int ink = at(atlas.pixels(), ix, iy);
                        if (ink == 0)
                            continue;
                        const float dx = static_cast<float>(x - ix) / c.across;
                        const float dy = static_cast<float>(y - iy);
                        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy) -
                                                        (static_cast<float>(ink) / 255.0f - 0.5f));
                    }
                }
                nearest = std::max(nearest, 0.0f);
                const float stored = (1.0f - static_cast<float>(at(atlas.edges(), x, y)) / 255.0f) *
                                     FontAtlas::kEdgeRange;
                // An outline reaches half the padding at most: further out, only "far" matters.
                if (nearest > 0.5f * FontAtlas::kPadding + 0.5f) {
                    ASSERT_GT(stored, 0.5f * FontAtlas::kPadding);
                    continue;
                }
                ASSERT_NEAR(stored, nearest, 0.25f)
                    << "size " << c.size << ", texel " << x - x0 << ", " << y - y0 << " of the O";
                measured += nearest > 0.5f && nearest < 4.0f;
            }
        }
        EXPECT_GT(measured, 20) << "the box holds texels within an outline's reach of the letter";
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
