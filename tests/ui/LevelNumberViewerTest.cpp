// The level label shows "LEVEL " and the number from its first frame on, and follows each change.
#include "ui/LevelNumberViewer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gf
