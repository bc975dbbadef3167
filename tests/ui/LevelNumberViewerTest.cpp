// The level label shows "LEVEL " and the number from its first frame on, and follows each change;
// in the shipped game a new number waits for its room, so the old room's "level complete" banner
// goes with the old number.
#include "ui/LevelNumberViewer.h"

#include <gtest/gtest.h>

#include "core/LevelRoomLoader.h"
#include "platform/ui/UiText.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

class LevelNumberViewerTest : public test::ShellTest {};

TEST_F(LevelNumberViewerTest, ShowsTheSavedLevelFromTheFirstFrameAndFollowsEachChange) {
    saved.SetInt(GameVariables::LevelNumberSaveKey, 3);
    Load(R"({ "objects": [
        { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] },
        { "name": "LevelLabel", "components": [ { "type": "UiText", "text": "placeholder" },
            { "type": "LevelNumberViewer", "_textField": "." } ] } ] })");
    const platform::UiText& text = Get<platform::UiText>("LevelLabel");
    world.Step(test::kFrame);
    EXPECT_EQ(text.text(), "LEVEL 3");

    GameVariables::Instance()->SetLevelNumber(4);
    EXPECT_EQ(text.text(), "LEVEL 4");
    GameVariables::Instance()->CleanAllData();
    EXPECT_EQ(text.text(), "LEVEL 1");

    world.Destroy(&Obj("LevelLabel"));
    world.Step(test::kFrame);
    EXPECT_EQ(EventManager::ListenerCount<ChangeLevelNumberEvent>(), 1u) << "only the recorder";
}

TEST_F(LevelNumberViewerTest, TheHudKeepsTheOldLevelWhileTheBannerShowsTheOldRoom) {
    MarkFirstGamePlayed();
    LoadGame();
    Seconds(1.0f);
    const platform::UiText& badge =
        Get<platform::UiText>("UI/GameOverlay/GameOverlayBody/LevelLabel");
    ASSERT_EQ(badge.text(), "LEVEL 1");

    // What a full bank does once its delay is over.
    GameController::Instance()->NextLevel();
    ASSERT_EQ(GameVariables::Instance()->LevelNumber(), 2);
    int bannerFrames = 0;
    // Frame by frame up to the switch behind the curtain, then a little past it.
    const int switchFrames =
        static_cast<int>(LevelRoomLoader::CurtainCloseDuration / test::kFrame) + 10;
    for (int frame = 0; frame < switchFrames; ++frame) {
        Frames();
        const bool room1 = Shown("Level/Rooms/Room1");
        EXPECT_NE(room1, Shown("Level/Rooms/Room2")) << "frame " << frame;
        EXPECT_EQ(badge.text(), room1 ? "LEVEL 1" : "LEVEL 2") << "frame " << frame;
        bannerFrames += room1 && Shown("UI/Curtain/Banner") ? 1 : 0;
    }
    EXPECT_GT(bannerFrames, 30) << "the banner over room 1 was seen";
    EXPECT_FALSE(Shown("Level/Rooms/Room1"));
    EXPECT_EQ(badge.text(), "LEVEL 2");
}

}  // namespace
}  // namespace gf
