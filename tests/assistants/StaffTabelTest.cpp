// The staff board: hiring from the saved counts once its machine exists, the camera view only for
// a purchase made in play, counts raised and lowered, and the shared speed and power levels.
#include <gtest/gtest.h>

#include "assistants/AssistantsFixture.h"
#include "items/ItemsStack.h"

namespace gf::test {
namespace {

class StaffTabelTest : public AssistantsTest {
  protected:
    // Steps `seconds`; true if the board's camera was shown in any of those frames.
    bool ViewShownDuring(float seconds) {
        bool shown = false;
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Step(kFrame);
            shown = shown || world.Find("Board/View")->activeSelf();
        }
        return shown;
    }
};

TEST_F(StaffTabelTest, ABoardRestoredAtStartHiresTheSavedCountsThreeSecondsLaterWithoutAView) {
    saved.SetInt("_Machine-BoardIsCreated", 1);
    Hire(2, 3);
    StartFloor({});
    // The machine announced itself in the first frame, after the board was listening.
    EXPECT_FALSE(ViewShownDuring(2.8f));
    EXPECT_TRUE(Hired<Assistant>().empty());
    EXPECT_FALSE(ViewShownDuring(0.3f));
    EXPECT_EQ(Hired<ShopAssistant>().size(), 2u);
    EXPECT_EQ(Hired<ProductionAssistant>().size(), 3u);
    EXPECT_FALSE(ViewShownDuring(10.0f)) << "a restore gets no camera view";
}

TEST_F(StaffTabelTest, ABoardBoughtInPlayHiresThreeSecondsLaterAndShowsItsViewForItsDuration) {
    Hire(1, 1);
    StartFloor({});
    EXPECT_FALSE(ViewShownDuring(10.0f));
    EXPECT_TRUE(Hired<Assistant>().empty()) << "nobody is hired before the board exists";

    BoardMachine().CreateMachine();
    EXPECT_FALSE(ViewShownDuring(2.9f));
    EXPECT_TRUE(Hired<Assistant>().empty());
    Seconds(0.2f);
    EXPECT_EQ(Hired<ShopAssistant>().size(), 1u);
    EXPECT_EQ(Hired<ProductionAssistant>().size(), 1u);
    EXPECT_TRUE(world.Find("Board/View")->activeSelf());
    EXPECT_TRUE(Board().IsViewing());
    Seconds(2.1f);
    EXPECT_FALSE(world.Find("Board/View")->activeSelf()) << "the view lasts _initViewDuration";
}

TEST_F(StaffTabelTest, RaisingACountHiresTheDifferenceAtOnceAndLoweringItDismissesNobody) {
    saved.SetInt("_Machine-BoardIsCreated", 1);
    Hire(0, 3);
    StartFloor({});
    Seconds(3.2f);
    ASSERT_EQ(Hired<ProductionAssistant>().size(), 3u);

    Level("Loaders").SetValue(4);
    EXPECT_EQ(Hired<ProductionAssistant>().size(), 4u);
    Level("Loaders").SetValue(3);
    Frames(2);
    EXPECT_EQ(Hired<ProductionAssistant>().size(), 4u);
    EXPECT_EQ(Board().ProductionAssistantCount(), 4);
    Level("Managers").SetValue(2);
    EXPECT_EQ(Hired<ShopAssistant>().size(), 2u);
}

TEST_F(StaffTabelTest, EveryAssistantWalksAndCarriesByTheSharedLevelsWheneverItWasHired) {
    saved.SetInt("_Machine-BoardIsCreated", 1);
    saved.SetInt("Board_Speed", 1);
    Hire(1, 1);
    StartFloor({});
    Seconds(3.2f);
    for (Assistant* a : Hired<Assistant>()) {
        EXPECT_FLOAT_EQ(a->Mover()->MaxSpeed(), 4.0f);
        EXPECT_EQ(a->itemsStack->StackSize(), 2);
    }

    Level("Speed").SetValue(2);
    Level("Power").SetValue(1);
    Level("Managers").SetValue(2);  // one more, hired after the raise
    const std::vector<Assistant*> all = Hired<Assistant>();
    ASSERT_EQ(all.size(), 3u);
    for (Assistant* a : all) {
        EXPECT_FLOAT_EQ(a->Mover()->MaxSpeed(), 6.0f) << a->gameObject().Path();
        EXPECT_EQ(a->itemsStack->StackSize(), 3) << a->gameObject().Path();
    }
}

}  // namespace
}  // namespace gf::test
