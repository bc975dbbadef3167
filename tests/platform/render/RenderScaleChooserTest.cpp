// The 3D pass's resolution follows how long frames take: slow windows of frames step it down to
// its floor, fast ones bring it back up, and a renderer that keeps up never leaves full size.
#include "platform/render/RenderScaleChooser.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Chooser = RenderScaleChooser;

void Feed(Chooser& chooser, double ms, int frames = Chooser::kWindow) {
    for (int i = 0; i < frames; ++i)
        chooser.AddFrame(ms);
}

TEST(RenderScaleChooserTest, ARendererThatKeepsUpStaysAtFullResolution) {
    Chooser chooser;
    for (int window = 0; window < 10; ++window) {
        // A few slow frames in each window (a stall) do not move the median.
        Feed(chooser, 40.0, 5);
        Feed(chooser, 6.0, Chooser::kWindow - 5);
    }
    EXPECT_EQ(chooser.scale(), 1.0f);
}

TEST(RenderScaleChooserTest, SlowWindowsStepDownOneAtATimeToTheFloorAndFastOnesStepBackUp) {
    Chooser chooser;
    Feed(chooser, 30.0, Chooser::kWindow - 1);
    EXPECT_EQ(chooser.scale(), 1.0f) << "judged only once a window is full";
    chooser.AddFrame(30.0);
    EXPECT_EQ(chooser.scale(), Chooser::kScales[1]);
    for (std::size_t step = 2; step < Chooser::kScales.size(); ++step) {
        Feed(chooser, 30.0);
        EXPECT_EQ(chooser.scale(), Chooser::kScales[step]);
    }
    Feed(chooser, 30.0);
    EXPECT_EQ(chooser.scale(), Chooser::kScales.back()) << "never below the floor";

    // Well under the budget at the floor, but the step above has a quarter more pixels: it
    // would not fit, so it stays.
    Feed(chooser, Chooser::kBudgetMs * Chooser::kStepUpShare * 0.85);
    EXPECT_EQ(chooser.scale(), Chooser::kScales.back());
    // Frames cheap enough that the step above still fits come back up, window by window.
    for (std::size_t step = Chooser::kScales.size() - 1; step-- > 0;) {
        Feed(chooser, 3.0);
        EXPECT_EQ(chooser.scale(), Chooser::kScales[step]);
    }
    chooser.Reset();
    EXPECT_EQ(chooser.scale(), 1.0f);
}

}  // namespace
}  // namespace platform
