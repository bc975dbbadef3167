// The UI shell: the overlay opens on every run start, the main popups open and close on request,
// and only the first controller stays.
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include "core/GameEventsHandler.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

class UIControllerTest : public test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The key has to be in the store before the shell loads, so that the scene comes up as a
        // later launch and its run begins without a click.
        MarkFirstGamePlayed();
        LoadShell();
    }

    UIController& Ui() { return *UIController::Instance(); }
};

TEST_F(UIControllerTest, EveryRunStartOpensTheOverlayAndTheEndOfARunOpensNothing) {
    Seconds(0.5f);
    EXPECT_TRUE(Shown("UI/Overlay/Body"));

    Ui().HideGameOverlay();
    // Closing takes 0.25 s of delay and 0.5 s of animation, so 1 s is enough, while the 0.5 s
    // waits cover the 0.25 s opening delay.
    Seconds(1.0f);
    ASSERT_FALSE(Shown("UI/Overlay"));
    GameController::Instance()->GameWin();
    Seconds(1.0f);
    EXPECT_FALSE(Shown("UI/Overlay"));
    EXPECT_FALSE(Shown("UI/WinPopup"));

    // The event is sent straight over the bus, which shows that the overlay reacts to the event
    // and not to a call from GameController.
    EventManager::Broadcast(GameEventsHandler::GameStartEvent());
    Seconds(0.5f);
    EXPECT_TRUE(Shown("UI/Overlay/Body"));
}

TEST_F(UIControllerTest, EachPopupOpensAndClosesOnRequest) {
    struct Case {
        void (UIController::*open)();
        void (UIController::*close)();
        const char* popup;
    };
    const Case cases[] = {
        {&UIController::OpenStartPopup, &UIController::CloseStartPopup, "UI/StartPopup"},
        {&UIController::OpenWinPopup, &UIController::CloseWinPopup, "UI/WinPopup"},
        {&UIController::OpenLosePopup, &UIController::CloseLosePopup, "UI/LosePopup"},
        {&UIController::ViewGameOverlay, &UIController::HideGameOverlay, "UI/Overlay"},
    };
    // The overlay opens by itself on the run start. It is let open and then hidden, so that its
    // own case in the table also begins from a closed popup.
    Seconds(1.0f);
    Ui().HideGameOverlay();
    Seconds(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        (Ui().*c.open)();
        Seconds(0.5f);
        // Opening is checked on the body, which is what appears after the delay, and closing on
        // the whole popup object.
        EXPECT_TRUE(Shown(std::string(c.popup) + "/Body"));
        (Ui().*c.close)();
        Seconds(1.0f);
        EXPECT_FALSE(Shown(c.popup));
    }
}

TEST_F(UIControllerTest, CloseAllClosesEveryPopupAndTheOverlay) {
    Ui().OpenWinPopup();
    Ui().OpenLosePopup();
    Seconds(0.5f);
    ASSERT_TRUE(Shown("UI/Overlay/Body"));
    // StartPopup was never opened here, so this also covers a close request to a popup that is
    // already closed.
    Ui().CloseAll();
    Seconds(1.0f);
    for (const char* popup : {"UI/StartPopup", "UI/WinPopup", "UI/LosePopup", "UI/Overlay"})
        EXPECT_FALSE(Shown(popup)) << popup;
}

TEST_F(UIControllerTest, ALaterControllerRemovesItselfAndDoesNotListen) {
    UIController* first = UIController::Instance();
    // Every slot of the copy points to StartPopup, which the first controller leaves closed on a
    // run start, so anything the copy opened would show up there.
    Load(R"({ "objects": [ { "name": "SecondUi", "components": [ { "type": "UIController",
        "_startPopup": "UI/StartPopup", "_winPopup": "UI/StartPopup",
        "_losePopup": "UI/StartPopup", "_overlay": "UI/StartPopup" } ] } ] })");
    EXPECT_EQ(UIController::Instance(), first);
    EXPECT_EQ(world.Find("SecondUi"), nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(Shown("UI/StartPopup")) << "the copy opened nothing on the run start";
}

}  // namespace
}  // namespace gf
