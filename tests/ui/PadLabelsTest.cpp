// What the interface draws round the player on the first pad of level 1 and round the red
// machine once it runs, at 540 × 960 and 1080 × 1920 in the shipped game: the carry count does not
// cover the pad's caption or price while the player pays, empty-handed or carrying, and the
// tutorial arrow pointing at the machine's output zone leaves the zone's "↑ PARTS" chip readable,
// and that chip makes way for the count when the player stands below it on screen.
#include <gtest/gtest.h>

#include <string>

#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "production/DyeFactory.h"
#include "production/Machine.h"
#include "support/ScreenSizeName.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using platform::ScreenRect;
using platform::Vec2;

constexpr const char* kRoom = "Level/Rooms/Room1";
constexpr const char* kRedMachine = "Level/Rooms/Room1/Room1RedComponentMachine";
constexpr const char* kRedPad =
    "Level/Rooms/Room1/Room1RedComponentMachine/Room1RedComponentMachineBlank";
constexpr const char* kCount = "Level/Rooms/Room1/Room1PlayerStackLabel";

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class PadLabelsTest : public test::ShellTest, public ::testing::WithParamInterface<Vec2> {
  protected:
    // A later launch of level 1 with the red machine open (its pad shown) or built.
    void LoadRoom1WithRedMachine(bool built) {
        MarkFirstGamePlayed();
        LoadGame();
        Frames();
        const std::string prefix = Get<Machine>(kRedMachine).SaveKeyPrefix();
        saved.SetInt(prefix + "IsOpen", 1);
        if (built)
            saved.SetInt(prefix + "IsCreated", 1);
        RestartWorld();
        world.SetScreenSize(GetParam());
        LoadGame();
        Seconds(1.0f);
    }
    void WarpPlayer(const std::string& onto, platform::Vec3 shift = platform::Vec3(0.0f)) {
        Get<platform::NavAgent>(std::string(kRoom) + "/Player")
            .Warp(Obj(onto).transform().position() + shift);
    }
    ScreenRect Rect(const std::string& path) const {
        return Get<platform::UiRect>(path).ScreenRect();
    }
    bool CountShown() const { return Shown(kCount) && Get<platform::UiText>(kCount).enabled(); }
};

TEST_P(PadLabelsTest, TheCarryCountStandsClearOfThePadsCaptionAndPriceWhilePaying) {
    LoadRoom1WithRedMachine(false);
    ASSERT_TRUE(Shown(std::string(kRedPad) + "/Activator"));
    const std::string caption = std::string(kRedPad) + "/Caption";
    const std::string price = std::string(kRedPad) + "/Activator/View/Price";
    Player& player = Get<Player>(std::string(kRoom) + "/Player");

    for (const int carried : {0, 3}) {
        while (player.itemsStack->Count() < carried) {
            player.AddItem(
                DyeFactory::Instance()
                    ->Create(ColorType::RED, platform::Vec3(0.0f), platform::IdentityQuat())
                    ->gameObject()
                    .GetComponent<CollectableItem>());
        }
        // Anywhere on the pad: its middle, and its far and near halves.
        for (const float z : {0.0f, 0.6f, -0.6f}) {
            SCOPED_TRACE(std::to_string(carried) + " carried, at " + std::to_string(z) +
                         " m along the pad");
            WarpPlayer(std::string(kRedPad) + "/Activator", platform::Vec3(0.0f, 0.0f, z));
            Seconds(1.0f);
            ASSERT_TRUE(Shown(caption));
            if (carried > 0) {
                EXPECT_TRUE(CountShown()) << "what is carried is counted";
            }
            if (!CountShown())
                continue;
            EXPECT_FALSE(Overlap(Rect(kCount), Rect(caption))) << "the count covers the caption";
            EXPECT_FALSE(Overlap(Rect(kCount), Rect(price))) << "the count covers the price";
        }
        if (carried == 0) {
            WarpPlayer(std::string(kRedPad) + "/Activator", platform::Vec3(4.0f, 0.0f, -3.0f));
            Seconds(1.0f);
            EXPECT_TRUE(CountShown()) << "off the pad the empty count shows again";
            EXPECT_EQ(Get<platform::UiText>(kCount).text(), "0/5");
        }
    }
}

TEST_P(PadLabelsTest, TheTutorialArrowOnTheRedMachinesOutputLeavesItsPartsChipUncovered) {
    LoadRoom1WithRedMachine(true);
    const std::string zone = std::string(kRedMachine) + "/Body/OutputZone";
    const std::string chip = zone + "/Icon";
    ASSERT_TRUE(Shown(chip));
    ASSERT_EQ(Get<platform::UiText>(chip).text(), "↑ PARTS");
    BorderArrow* arrow = Get<BorderArrowService>("UI/Arrows").CreateTutorArrow();
    ASSERT_NE(arrow, nullptr);
    arrow->SetTarget(&Obj(zone).transform());
    Frames(2);

    const ScreenRect arrowRect =
        arrow->ArrowPivot()->GetComponent<platform::UiRect>()->ScreenRect();
    const ScreenRect chipRect = Rect(chip);
    const ScreenRect screen{0.0f, 0.0f, GetParam().x, GetParam().y};
    ASSERT_TRUE(screen.Contains(chipRect.Center())) << "the zone is in view";
    EXPECT_TRUE(screen.Contains(arrowRect.Center())) << "the arrow shows in view, not at an edge";
    EXPECT_FALSE(Overlap(arrowRect, chipRect))
        << "arrow at " << arrowRect.x << "," << arrowRect.y << " " << arrowRect.width << "x"
        << arrowRect.height << ", chip at " << chipRect.x << "," << chipRect.y;
    // It still points at the zone: just above it, its tip towards it.
    const platform::Vec3 target =
        world.mainCamera()->WorldToScreenPoint(Obj(zone).transform().position());
    EXPECT_NEAR(arrowRect.Center().x, target.x, 2.0f * GetParam().x / 540.0f);
    EXPECT_LT(arrowRect.Center().y, target.y) << "above the zone on screen";
    EXPECT_LT(target.y - (arrowRect.y + arrowRect.height), 40.0f * GetParam().x / 540.0f)
        << "close above it";
}

TEST_P(PadLabelsTest, TheCarryCountIsNotCoveredByAZonesChipWhereverThePlayerStandsBelowIt) {
    LoadRoom1WithRedMachine(true);
    const std::string zone = std::string(kRedMachine) + "/Body/OutputZone";
    const std::string chip = zone + "/Icon";
    Player& player = Get<Player>(std::string(kRoom) + "/Player");
    while (player.itemsStack->Count() < 3) {
        player.AddItem(DyeFactory::Instance()
                           ->Create(ColorType::RED, platform::Vec3(0.0f), platform::IdentityQuat())
                           ->gameObject()
                           .GetComponent<CollectableItem>());
    }
    // South of the zone (nearer the camera) and a little to either side of it.
    for (const float x : {-0.5f, 0.0f, 0.5f}) {
        for (const float z : {-1.2f, -1.6f, -2.0f, -2.4f, -2.8f}) {
            SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(z) + " m from it");
            WarpPlayer(zone, platform::Vec3(x, 0.0f, z));
            Seconds(0.5f);
            ASSERT_TRUE(CountShown());
            ASSERT_TRUE(Shown(chip));
            EXPECT_FALSE(Overlap(Rect(kCount), Rect(chip)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PadLabelsTest,
                         ::testing::Values(Vec2(540.0f, 960.0f), Vec2(1080.0f, 1920.0f)),
                         gf::test::ScreenSizeName());

}  // namespace
}  // namespace gf
