// The 3D pass's resolution follows how long frames take: slow windows of frames step it down
// while each step pays, cheap ones bring it back up, a renderer that keeps up never leaves full
// size, a step that does not make frames cheaper gives way to the next one down, and when none
// pays the chooser goes back to full size and tries no more.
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
    // It did not pay: the next step down is tried in its place, and it does not pay either.
    Play(chooser, [](float) { return 30.0; });
    EXPECT_EQ(chooser.scale(), Chooser::kScales[2]);
    EXPECT_FALSE(chooser.held());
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

// A software rasteriser, by the figures of a phone-sized frame drawn on two cores: the 3D pass
// costs in proportion to its pixels, the interface a fixed share, and a scaled pass adds the
// stretch over the whole window, filtered at three quarters, repeating pixels at a half.
std::function<double(float)> SoftwareRasteriser(double scene, double rest, double filtered,
                                                double repeated) {
    return [=](float s) {
        const double stretch = s == 1.0f ? 0.0 : s == 0.5f ? repeated : filtered;
        return scene * s * s + rest + stretch;
    };
}

TEST(RenderScaleChooserTest, SettlesOnTheScaleThatFitsTheBudgetForEachKindOfRenderer) {
    struct Case {
        const char* renderer;
        std::function<double(float)> cost;
        float settles;
    };
    const Case cases[] = {
        // 1080 x 1920: 11 ms at full size, 16 at three quarters, 7.5 at a half.
        {"software, phone size", SoftwareRasteriser(9.0, 2.2, 9.0, 3.0), 0.5f},
        // 540 x 960: a quarter of the pixels and of the stretch.
        {"software, half the size", SoftwareRasteriser(2.25, 1.5, 2.25, 0.75), 1.0f},
        {"fast GPU", SoftwareRasteriser(2.0, 1.0, 0.3, 0.3), 1.0f},
        // The stretch costs a GPU next to nothing: the smallest step down that fits.
        {"fill-bound GPU", SoftwareRasteriser(14.0, 1.0, 0.3, 0.3), 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        Chooser chooser;
        Play(chooser, c.cost, 6);
        EXPECT_EQ(chooser.scale(), c.settles);
        EXPECT_LE(c.cost(chooser.scale()), Chooser::kBudgetMs);
        EXPECT_FALSE(chooser.held());
        // Settled: it stays there, neither stepping on down nor back up.
        for (int window = 0; window < 20; ++window) {
            Play(chooser, c.cost);
            ASSERT_EQ(chooser.scale(), c.settles) << "window " << window;
        }
    }
}

}  // namespace
}  // namespace platform
