// The HUD and the first paying pad as the executable draws them offscreen at the two portrait
// sizes the game is checked at, a moment after the player has picked up the start money: the coin
// icon and the count inside their badge, taking the same share of it at both sizes, and the first
// pad's price whole on screen. Read from the PNGs the runs write.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/ProcessRunner.h"
#include "app/Screenshot.h"
#include "core/GameController.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiRect.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

using platform::ScreenRect;
using platform::Vec2;
using platform::Vec3;

const std::string kOverlay = "UI/GameOverlay/GameOverlayBody/";

bool IsGold(Vec3 c) {
    return c.x > 0.85f && c.y > 0.5f && c.y < 0.85f && c.z < 0.25f;
}
bool IsInk(Vec3 c) {
    return c.x > 0.9f && c.y > 0.9f && c.z > 0.9f;
}
bool IsPriceInk(Vec3 c) {
    return c.x > 0.9f && c.y > 0.78f && c.y < 0.95f && c.z < 0.35f;
}

// Where the interface lays a HUD object out on a screen of this size.
ScreenRect HudRect(Vec2 screen, const std::string& name) {
    platform::World world;
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    prefs->SetInt(GameController::IsNoFirstGameSaveKey, 1);
    world.SetPrefs(std::move(prefs));
    world.SetScreenSize(screen);
    EXPECT_TRUE(platform::LevelLoader::LoadFile(world, kShippedLevel).ok());
    const platform::GameObject* object = world.Find(kOverlay + name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<platform::UiRect>()->ScreenRect() : ScreenRect{};
}

int CountIn(const Screenshot& frame, const ScreenRect& r, bool (*match)(Vec3)) {
    return frame.Count(static_cast<int>(r.x), static_cast<int>(r.y),
                       static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height), match);
}
// Matching pixels in a band `margin` wide around the rectangle.
int CountAround(const Screenshot& frame, const ScreenRect& r, float margin, bool (*match)(Vec3)) {
    const ScreenRect outer{r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    return CountIn(frame, outer, match) - CountIn(frame, r, match);
}

// The height of the box round the matching pixels inside the rectangle (0 with none).
float InkHeight(const Screenshot& frame, const ScreenRect& r, bool (*match)(Vec3)) {
    int top = -1, bottom = -1;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (match(frame.At(x, y))) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0.0f : static_cast<float>(bottom - top + 1);
}

struct Shares {
    float icon = 0.0f;  // of the badge's area
    float ink = 0.0f;   // the count's height, of the badge's
};

TEST(HudScreenshotTest, TheCoinBadgeKeepsItsIconAndCountInsideAtBothSizesAndThePriceIsWhole) {
    std::map<int, Shares> shares;
    for (const Vec2 size : {Vec2(540, 960), Vec2(1080, 1920)}) {
        const std::string label = std::to_string(static_cast<int>(size.x)) + "x" +
                                  std::to_string(static_cast<int>(size.y));
        SCOPED_TRACE(label);
        TempDir data;
        const std::string png = data.str() + "/frame.png";
        const ProcessResult run = RunGame(
            "--offscreen --size " + label + " --seconds 4 --level " + Quote(kShippedLevel) +
            " --data-dir " + Quote(data.str()) + " --input " +
            Quote(kSourceDir + "/tests/scripts/first_pad.json") + " --screenshot " + Quote(png));
        if (run.exitCode == 1 && (run.err.find("cannot open the video") != std::string::npos ||
                                  run.err.find("no OpenGL") != std::string::npos)) {
            GTEST_SKIP() << "no offscreen OpenGL here: " << run.err;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Screenshot frame;
        ASSERT_TRUE(frame.Load(png));

        const float k = size.x / 540.0f;
        const ScreenRect pill = HudRect(size, "CoinPill");
        const ScreenRect counter = HudRect(size, "CoinCounter");
        const float area = pill.width * pill.height;
        const int icon = CountIn(frame, pill, IsGold);
        EXPECT_GT(icon, static_cast<int>(area / 20)) << "no coin icon in the badge";
        EXPECT_EQ(CountAround(frame, pill, 8 * k, IsGold), 0) << "the icon sticks out";
        const int ink = CountIn(frame, counter, IsInk);
        EXPECT_GT(ink, static_cast<int>(area / 100)) << "no count in the badge";
        EXPECT_EQ(CountAround(frame, pill, 8 * k, IsInk), 0) << "the count sticks out";
        shares[static_cast<int>(size.x)] = {icon / area,
                                            InkHeight(frame, counter, IsInk) / pill.height};

        // The first pad's price ($50, gold letters) on screen, and none of it on the edges.
        const int price = frame.Count(0, 0, frame.width(), frame.height(), IsPriceInk);
        EXPECT_GT(price, static_cast<int>(40 * k * k)) << "the first pad's price is not shown";
        const int w = frame.width(), h = frame.height();
        const int edges =
            frame.Count(0, 0, w, 3, IsPriceInk) + frame.Count(0, h - 3, w, h, IsPriceInk) +
            frame.Count(0, 0, 3, h, IsPriceInk) + frame.Count(w - 3, 0, w, h, IsPriceInk);
        EXPECT_EQ(edges, 0) << "the price is cut by the screen's edge";
    }
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_NEAR(shares[1080].icon / shares[540].icon, 1.0f, 0.1f)
        << "the icon's share of its badge differs between the sizes";
    EXPECT_NEAR(shares[1080].ink / shares[540].ink, 1.0f, 0.1f)
        << "the count's share of its badge differs between the sizes";
}

}  // namespace
}  // namespace gf::test
