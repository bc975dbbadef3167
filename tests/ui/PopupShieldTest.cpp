// The shipped game's full-screen popups keep the world's labels out while they are open: no price,
// caption or count of the room is drawn over the start screen, the settings or a level's end, and
// the labels come back once the popup goes.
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
void CollectLabels(const platform::GameObject& object, std::vector<platform::ScreenRect>& out) {
    if (!object.activeInHierarchy())
        return;
    if (object.GetComponent<platform::UiSpaceFollower>() != nullptr) {
        if (const auto* rect = object.GetComponent<platform::UiRect>())
            out.push_back(rect->ScreenRect());
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectLabels(object.child(i), out);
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

}  // namespace
}  // namespace gf::test
