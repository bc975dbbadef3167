// The 3D pass's resolution follows how long frames take: slow windows of frames step it down
// while each step pays, cheap ones bring it back up, a renderer that keeps up never leaves full
// size, and a step that does not make frames cheaper is taken back and not tried again.
#include "platform/render/RenderScaleChooser.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

using Chooser = RenderScaleChooser;

// Plays windows of frames whose cost follows the chooser's scale.
void Play(Chooser& chooser, const std::function<double(float)>& cost, int windows = 1) {
    for (int i = 0; i < windows * Chooser::kWindow; ++i)
        chooser.AddFrame(cost(chooser.scale()));
}

// A renderer whose frames cost `full` ms at full size, in proportion to the pixels drawn.
std::function<double(float)> FillBound(double full) {
    return [full](float s) { return full * s * s; };
}

TEST(RenderScaleChooserTest, ARendererThatKeepsUpStaysAtFullResolution) {
    Chooser chooser;
    for (int window = 0; window < 10; ++window) {
        // A few slow frames in each window (a stall) do not move the median.
        for (int i = 0; i < Chooser::kWindow; ++i)
            chooser.AddFrame(i < 5 ? 40.0 : 6.0);
    }
    EXPECT_EQ(chooser.scale(), 1.0f);
}

TEST(RenderScaleChooserTest, SlowWindowsStepDownWhileEachStepPaysAndCheapOnesStepBackUp) {
    Chooser chooser;
    for (int i = 0; i < Chooser::kWindow - 1; ++i)
        chooser.AddFrame(40.0);
    EXPECT_EQ(chooser.scale(), 1.0f) << "judged only once a window is full";
    chooser.AddFrame(40.0);
    EXPECT_EQ(chooser.scale(), Chooser::kScales[1]);
    // 40 ms at full size is over the budget at every step: down to the floor, and no further.
    Play(chooser, FillBound(40.0), 6);
    EXPECT_EQ(chooser.scale(), Chooser::kScales.back());
    EXPECT_FALSE(chooser.held());

    // Well under the budget at the floor, but the step above has a quarter more pixels and would
    // not fit: it stays.
    Play(chooser, [](float) { return Chooser::kBudgetMs * Chooser::kStepUpShare * 0.85; });
    EXPECT_EQ(chooser.scale(), Chooser::kScales.back());
    // Frames cheap enough that the step above still fits come back up, window by window.
    for (std::size_t step = Chooser::kScales.size() - 1; step-- > 0;) {
        Play(chooser, FillBound(4.0));
        EXPECT_EQ(chooser.scale(), Chooser::kScales[step]);
    }
}

TEST(RenderScaleChooserTest, AStepDownThatDoesNotMakeFramesCheaperIsTakenBackForGood) {
    Chooser chooser;
    // The stretch costs what the pixels save: 30 ms whatever the scale.
    Play(chooser, [](float) { return 30.0; });
    EXPECT_EQ(chooser.scale(), Chooser::kScales[1]);
    Play(chooser, [](float) { return 30.0; });
    EXPECT_EQ(chooser.scale(), 1.0f);
    EXPECT_TRUE(chooser.held());
    Play(
        chooser, [](float) { return 30.0; }, 5);
    EXPECT_EQ(chooser.scale(), 1.0f);
    chooser.Reset();
    Play(chooser, [](float) { return 30.0; });
    EXPECT_EQ(chooser.scale(), Chooser::kScales[1]) << "tried again after a reset";
}

}  // namespace
}  // namespace platform
