// Popups: the body appears after the opening delay with "IsOpen" set, goes after the closing delay
// and animation, the last request wins, waits run on game time, and the close button closes.
#include "ui/Popup.h"

#include <gtest/gtest.h>

#include "platform/scene/Animator.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

// Opens after 0.25 s; starts closing 0.25 s after a close request, then animates for 0.5 s. The
// animator on the body gets the flag; the one on the hidden object does not.
constexpr const char* kPopupLevel = R"({ "objects": [
  { "name": "Canvas", "children": [
    { "name": "Popup", "active": false, "components": [ { "type": "Popup", "_body": "./Body",
        "_openDelay": 0.25, "_closeDelay": 0.25, "_closeAnimDuration": 0.5,
        "_animators": [ "./Body", "./Hidden" ], "_closePopupButton": "./Body/CloseButton" } ],
      "children": [
        { "name": "Body", "components": [ { "type": "Animator" } ], "children": [
          { "name": "CloseButton", "components": [ { "type": "UiRect" }, { "type": "UiButton" } ] } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "Animator" } ] } ] } ] } ] })";

// Loads a popup that starts inactive and steps time in exact amounts to either side of its delays.
// Opening takes 0.25 s; closing takes 0.25 s until the flag drops and 0.5 s more until the popup
// goes, 0.75 s in all.
class PopupTest : public test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Load(kPopupLevel);
    }

    Popup& ThePopup() const { return Get<Popup>("Canvas/Popup"); }
    bool BodyShown() const { return Shown("Canvas/Popup/Body"); }
    // Reads the popup's own flag, so it still tells whether the popup was activated when the
    // parent is inactive.
    bool PopupActive() const { return Obj("Canvas/Popup").activeSelf(); }
    bool IsOpenFlag(const char* path) const {
        return Get<platform::Animator>(path).GetBool(Popup::AnimatorOpenPopupBoolKey);
    }
};

TEST_F(PopupTest, OpeningShowsTheBodyAfterTheDelayAndRaisesTheFlagOnActiveAnimators) {
    ThePopup().OpenPopup();
    EXPECT_TRUE(PopupActive());
    // 0.2 s is short of the 0.25 s delay, and the 0.1 s further down takes the total to 0.3 s,
    // past it.
    ExactSeconds(0.2f);
    EXPECT_FALSE(BodyShown());
    EXPECT_FALSE(IsOpenFlag("Canvas/Popup/Body"));
    ExactSeconds(0.1f);
    EXPECT_TRUE(BodyShown());
    EXPECT_TRUE(IsOpenFlag("Canvas/Popup/Body"));
    EXPECT_FALSE(IsOpenFlag("Canvas/Popup/Hidden")) << "an inactive animator is left alone";
}

TEST_F(PopupTest, ClosingClearsTheFlagAfterTheDelayAndHidesEverythingAfterTheAnimation) {
    ThePopup().OpenPopup();
    ExactSeconds(0.5f);
    ThePopup().ClosePopup();
    // The steps add up to 0.2, 0.3, 0.7 and 0.8 s after the request, one on each side of the flag
    // drop at 0.25 s and of the end at 0.75 s.
    ExactSeconds(0.2f);
    EXPECT_TRUE(IsOpenFlag("Canvas/Popup/Body"));
    ExactSeconds(0.1f);
    EXPECT_FALSE(IsOpenFlag("Canvas/Popup/Body"));
    EXPECT_TRUE(BodyShown()) << "the closing animation plays on the body";
    ExactSeconds(0.4f);
    EXPECT_TRUE(BodyShown());
    ExactSeconds(0.1f);
    // The inactive popup would hide the body anyway, so the body's own flag is read to show that
    // it was switched off too.
    EXPECT_FALSE(Obj("Canvas/Popup/Body").activeSelf());
    EXPECT_FALSE(PopupActive());
}

TEST_F(PopupTest, OpeningThenClosingAtOnceNeverShowsTheBody) {
    ThePopup().OpenPopup();
    ThePopup().ClosePopup();
    // 48 frames of 1/64 s make 0.75 s, so the popup is still active after frame 47 and goes on the
    // next. The cancelled opening would have shown the body after 16.
    for (int frame = 0; frame < 47; ++frame) {  // 0.25 + 0.5 s less a frame
        ExactFrames();
        ASSERT_FALSE(BodyShown()) << "frame " << frame;
        ASSERT_TRUE(PopupActive()) << "frame " << frame;
    }
    ExactFrames();
    EXPECT_FALSE(PopupActive());
}

TEST_F(PopupTest, OpeningDuringTheClosingCancelsIt) {
    ThePopup().OpenPopup();
    ExactSeconds(0.5f);
    ThePopup().ClosePopup();
    // Half a second in, the flag is already cleared and 0.25 s of the animation is left, so the
    // reopening has to stop a running closing and raise the flag again.
    ExactSeconds(0.5f);
    ThePopup().OpenPopup();
    ExactSeconds(1.0f);
    EXPECT_TRUE(PopupActive());
    EXPECT_TRUE(BodyShown());
    EXPECT_TRUE(IsOpenFlag("Canvas/Popup/Body"));
}

TEST_F(PopupTest, PopupsWaitOnGameTime) {
    world.time().SetTimeScale(0.0f);
    ThePopup().OpenPopup();
    ExactSeconds(2.0f);
    EXPECT_FALSE(BodyShown()) << "a paused game opens nothing";
    world.time().SetTimeScale(0.5f);
    // At half speed 0.45 s counts as 0.225 s, short of the delay; 0.1 s more makes 0.275 s, past
    // it. The two paused seconds count for nothing.
    ExactSeconds(0.45f);
    EXPECT_FALSE(BodyShown());
    ExactSeconds(0.1f);
    EXPECT_TRUE(BodyShown());
}

TEST_F(PopupTest, UnderAnInactiveParentOpeningOnlyActivatesThePopupItself) {
    Obj("Canvas").SetActive(false);
    ThePopup().OpenPopup();
    EXPECT_TRUE(PopupActive());
    // Activating the parent afterwards must not make up for the missed opening, even with four
    // times the delay to do so.
    Obj("Canvas").SetActive(true);
    ExactSeconds(1.0f);
    EXPECT_FALSE(BodyShown()) << "no opening was started";
}

TEST_F(PopupTest, ClosingAPopupThatIsNotShownDoesNothing) {
    ThePopup().ClosePopup();
    ExactSeconds(1.0f);
    EXPECT_FALSE(PopupActive());

    ThePopup().OpenPopup();
    ExactSeconds(0.5f);
    Obj("Canvas").SetActive(false);
    ThePopup().ClosePopup();
    Obj("Canvas").SetActive(true);
    // One second is longer than the 0.75 s a closing takes, so a request that had only been put
    // off would have hidden the body by now.
    ExactSeconds(1.0f);
    EXPECT_TRUE(BodyShown()) << "the close request under a hidden parent was ignored";
}

TEST_F(PopupTest, TheCloseButtonClosesThePopup) {
    ThePopup().OpenPopup();
    ExactSeconds(0.5f);
    Click("Canvas/Popup/Body/CloseButton");
    ExactSeconds(1.0f);
    EXPECT_FALSE(PopupActive());
}

}  // namespace
}  // namespace gf
