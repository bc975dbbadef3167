// The full-screen curtain: its starting state, fades in real time from the alpha it has, at any
// time scale, and the last fade asked for wins.
#include "ui/Fade.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/UiFixture.h"

namespace gf {
namespace {

// Loads one image and one curtain over it, then reads the image's alpha as time is stepped by
// exact amounts. The curtain is reached through its single instance, so a test that needs a second
// one must destroy the world's objects first.
class FadeTest : public test::ShellTest {
  protected:
    Fade& CreateFade(bool isOn) {
        Load(std::string(R"({ "objects": [
            { "name": "FadeImage", "components": [ { "type": "UiImage", "color": [0.1, 0.2, 0.3, 0.5] } ] },
            { "name": "Fade", "components": [ { "type": "Fade", "_image": "FadeImage", "_isOn": )") +
             (isOn ? "true" : "false") + " } ] } ] }");
        // The image is loaded with alpha 0.5, neither covered nor clear, so a starting alpha of 1
        // or 0 can only come from the curtain.
        return *Fade::Instance();
    }

    platform::Vec4 Color() const { return Get<platform::UiImage>("FadeImage").color(); }
    float Alpha() const { return Color().w; }
};

TEST_F(FadeTest, StartsCoveredOrClearAndKeepsTheImagesColour) {
    for (bool isOn : {true, false}) {
        SCOPED_TRACE(isOn ? "on" : "off");
        CreateFade(isOn);
        EXPECT_EQ(Alpha(), isOn ? 1.0f : 0.0f);
        EXPECT_EQ(Color().x, 0.1f);
        EXPECT_EQ(Color().z, 0.3f);
        // Without this the next pass would load a second curtain, which removes itself while the
        // first one lives.
        world.DestroyAll();
    }
}

TEST_F(FadeTest, FadingOnFromHalfCoveredRisesFromThereAndTakesTheFullDuration) {
    Fade& fade = CreateFade(false);
    Get<platform::UiImage>("FadeImage").SetColor(platform::Vec4(0.0f, 0.0f, 0.0f, 0.5f));
    fade.FadeOn(1.0f);
    float last = Alpha();
    EXPECT_GE(last, 0.5f);
    // 63 frames of 1/64 s are about 0.98 s. A fade at a fixed speed would cover the remaining half
    // in 0.5 s and fail the check below 1.
    for (int frame = 0; frame < 63; ++frame) {
        ExactFrames();
        EXPECT_GE(Alpha(), last);
        last = Alpha();
    }
    EXPECT_LT(Alpha(), 1.0f) << "still rising just before the second is over";
    EXPECT_NEAR(Alpha(), 1.0f, 0.02f);
    ExactSeconds(0.05f);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(FadeTest, AFadeCompletesWhileTheGameIsPausedOrSlowed) {
    for (float scale : {0.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        Fade& fade = CreateFade(true);
        world.time().SetTimeScale(scale);
        fade.FadeOff(1.0f);
        // On game time a scale of 0.25 would count only 0.125 s here and leave the alpha near
        // 0.875 instead of 0.5.
        ExactSeconds(0.5f);
        EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
        ExactSeconds(0.55f);
        EXPECT_EQ(Alpha(), 0.0f);
        world.DestroyAll();
    }
}

TEST_F(FadeTest, ADurationOfZeroSetsTheAlphaAtOnce) {
    Fade& fade = CreateFade(false);
    fade.FadeOn(0.0f);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(FadeTest, TheLastFadeAskedForWins) {
    Fade& fade = CreateFade(true);
    fade.FadeOff(1.0f);
    ExactSeconds(0.5f);
    fade.FadeOn(0.5f);  // from about 0.5 back up to 1
    // Half of the new 0.5 s fade has passed, so the alpha is 0.5 + 0.5 × 0.5 = 0.75.
    ExactSeconds(0.25f);
    EXPECT_NEAR(Alpha(), 0.75f, 0.03f);
    // The first fade had half a second left, so if it were still running it would have pulled the
    // alpha down by now.
    ExactSeconds(1.0f);
    EXPECT_EQ(Alpha(), 1.0f) << "the fade-off was replaced, not resumed";
}

TEST_F(FadeTest, ALaterFadeRemovesItselfAndLeavesTheImageAlone) {
    Fade& first = CreateFade(true);
    // Clears the image at once, so that a second curtain acting on its "_isOn" of true would show
    // up as an alpha of 1.
    first.FadeOff(0.0f);
    Load(R"({ "objects": [ { "name": "SecondFade", "components": [
        { "type": "Fade", "_image": "FadeImage", "_isOn": true } ] } ] })");
    EXPECT_EQ(Fade::Instance(), &first);
    EXPECT_EQ(world.Find("SecondFade"), nullptr);
    EXPECT_EQ(Alpha(), 0.0f);
}

}  // namespace
}  // namespace gf
