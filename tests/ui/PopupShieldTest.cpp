// The shipped game's full-screen popups keep the world's labels out while they are open: no price,
// caption or count of the room is drawn over the start screen, the settings or a level's end, and
// the labels come back once the popup goes. In play none is drawn over a badge or button of the
// HUD either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSpaceFollower.h"
#include "platform/ui/UiSystem.h"

namespace gf::test {
namespace {

// The screen rectangles of every shown label that follows a world object.
void CollectLabels(const platform::GameObject& object, std::vector<platform::ScreenRect>& out,
                   std::vector<std::string>* paths = nullptr) {
    if (!object.activeInHierarchy())
        return;
    if (object.GetComponent<platform::UiSpaceFollower>() != nullptr) {
        if (const auto* rect = object.GetComponent<platform::UiRect>()) {
            out.push_back(rect->ScreenRect());
            if (paths != nullptr)
                paths->push_back(object.Path());
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectLabels(object.child(i), out, paths);
}

bool Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class PopupShieldTest : public WorldFixture {
  protected:
    // How many of the world labels on screen are drawn (not shielded), out of how many.
    std::pair<int, int> DrawnLabels() {
        std::vector<platform::ScreenRect> labels;
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            CollectLabels(world.root(i), labels);
        const platform::Vec2 screen = world.screenSize();
        int drawn = 0;
        int onScreen = 0;
        for (const platform::ScreenRect& r : labels) {
            if (r.x >= screen.x || r.y >= screen.y || r.x + r.width <= 0 || r.y + r.height <= 0)
                continue;
            ++onScreen;
            drawn += world.ui().Shielded(r) ? 0 : 1;
        }
        return {drawn, onScreen};
    }
};

TEST_F(PopupShieldTest, NoWorldLabelIsDrawnOverAnOpenFullScreenPopup) {
    world.SetScreenSize(platform::Vec2(540.0f, 960.0f));
    LoadGame();
    Seconds(1.0f);
    ASSERT_TRUE(Shown("UI/StartPopup")) << "a first launch opens on the start screen";
    EXPECT_EQ(DrawnLabels().first, 0);
    Obj("UI/StartPopup").SetActive(false);
    Frames(2);
    const auto [drawnInPlay, shownInPlay] = DrawnLabels();
    ASSERT_GT(shownInPlay, 0);
    EXPECT_GT(drawnInPlay, 0) << "in play the room's labels are drawn";

    for (const char* popup : {"UI/SettingsPopup", "UI/WinPopup", "UI/LosePopup"}) {
        SCOPED_TRACE(popup);
        Obj(popup).SetActive(true);
        Frames(2);
        const auto [drawn, shown] = DrawnLabels();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(drawn, 0);
        Obj(popup).SetActive(false);
        Frames(2);
        EXPECT_GT(DrawnLabels().first, 0);
    }
}

TEST_F(PopupShieldTest, NoWorldLabelIsDrawnOverABadgeOrButtonOfTheHud) {
    // Rooms 1 and 2 from their start: room 2 opens with prices in both top corners.
    world.SetScreenSize(platform::Vec2(540.0f, 960.0f));
    saved.SetInt("IsNoFirstGame", 1);
    for (int room = 1; room <= 2; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        saved.SetInt("LevelNumber", room);
        RestartWorld();
        world.SetScreenSize(platform::Vec2(540.0f, 960.0f));
        LoadGame();
        Seconds(1.5f);
        const platform::GameObject& hud = Obj("UI/GameOverlay/GameOverlayBody");
        ASSERT_TRUE(hud.activeInHierarchy());
        std::vector<platform::ScreenRect> labels;
        std::vector<std::string> paths;
        CollectLabels(Obj("Level"), labels, &paths);
        int drawn = 0;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (world.ui().Shielded(labels[i]))
                continue;
            ++drawn;
            for (std::size_t j = 0; j < hud.childCount(); ++j) {
                const platform::GameObject& element = hud.child(j);
                const auto* rect = element.GetComponent<platform::UiRect>();
                if (rect == nullptr || !element.activeInHierarchy())
                    continue;
                EXPECT_FALSE(Overlap(labels[i], rect->ScreenRect()))
                    << paths[i] << " is drawn over " << element.name();
            }
        }
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace
}  // namespace gf::test
