// The buttons of the popups and the standalone restart button call the game controller and close
// their popup.
#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::Lines;

// Clicks buttons in the loaded shell and compares the log of controller messages and events with
// the exact lines expected, in order. Taking the log also empties it, so each comparison covers
// only what happened since the last take. Setup therefore lets the shell run for a second and
// drops what was logged on the way.
class PopupButtonsTest : public test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        MarkFirstGamePlayed();
        LoadShell();
        ExactSeconds(1.0f);
        TakeLog();
    }

    // Opens a popup and waits until its body shows.
    void Open(void (UIController::*open)()) {
        (UIController::Instance()->*open)();
        ExactSeconds(0.5f);
    }
};

TEST_F(PopupButtonsTest, TheWinPopupsNextButtonGoesToTheNextLevelAndCloses) {
    GameController::Instance()->GameWin();
    Open(&UIController::OpenWinPopup);
    // Drops whatever the win and the opening logged, so the win line expected below must come from
    // the click itself.
    TakeLog();
    Click("UI/WinPopup/Body/NextButton");
    // The win line still names level 1 because it comes before the level change; the start after
    // it names level 2.
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Game WIN (level 1)", "event level 2",
                                "GameController: Start Game (level 2)", "event start"}));
    ExactSeconds(1.0f);
    EXPECT_FALSE(Shown("UI/WinPopup"));
}

TEST_F(PopupButtonsTest, TheRestartButtonsOfBothPopupsRestartTheLevelAndClose) {
    for (const char* popup : {"UI/WinPopup", "UI/LosePopup"}) {
        SCOPED_TRACE(popup);
        Open(std::string(popup) == "UI/WinPopup" ? &UIController::OpenWinPopup
                                                 : &UIController::OpenLosePopup);
        const std::string button =
            std::string(popup) + "/Body/" +
            (std::string(popup) == "UI/WinPopup" ? "WinRestartButton" : "LoseRestartButton");
        Click(button);
        // Right after the click only the restart is logged. The start comes during the second that
        // follows and is taken separately, which also leaves the log empty for the next popup.
        EXPECT_EQ(TakeLog(), Lines{"GameController: RESTART Game (level 1)"});
        ExactSeconds(1.0f);
        EXPECT_FALSE(Shown(popup));
        EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
    }
}

TEST_F(PopupButtonsTest, TheCoinBonusButtonDoesNothing) {
    Open(&UIController::OpenWinPopup);
    Click("UI/WinPopup/Body/AddCoinsButton");
    ExactSeconds(1.0f);
    // The log was not emptied after the opening, so this also shows that opening the popup logs
    // nothing.
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_TRUE(Shown("UI/WinPopup/Body"));
    EXPECT_EQ(GameVariables::Instance()->CoinsCount(), 0);
}

TEST_F(PopupButtonsTest, TheStandaloneRestartButtonRestartsTheLevel) {
    ASSERT_TRUE(Shown("UI/Overlay/Body/OverlayRestartButton"));
    Click("UI/Overlay/Body/OverlayRestartButton");
    EXPECT_EQ(TakeLog(), Lines{"GameController: RESTART Game (level 1)"});
    ExactSeconds(1.0f);
    EXPECT_EQ(TakeLog(), (Lines{"GameController: Start Game (level 1)", "event start"}));
}

}  // namespace
}  // namespace gf
