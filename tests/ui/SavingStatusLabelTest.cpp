// While the disk refuses the saves the interface says that progress is not being saved; the
// saves are tried again on their own, and the notice goes once one works.
#include "ui/SavingStatusLabel.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/UiFixture.h"

namespace gf {
namespace {

class SavingStatusLabelTest : public test::ShellTest {
  protected:
    // The store of a new world whose disk is full until told otherwise.
    test::FailingFlushStore& RestartOnAFullDisk() {
        auto prefs = std::make_unique<test::FailingFlushStore>();
        test::FailingFlushStore& disk = *prefs;
        RestartWorld(std::move(prefs));
        return disk;
    }

    void LoadLabel() {
        Load(R"({ "objects": [
            { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] },
            { "name": "Saving", "components": [ { "type": "SavingStatusLabel", "_label": "./Text" } ],
              "children": [ { "name": "Text", "components": [ { "type": "UiText", "text": "x" } ] } ] }
        ] })");
    }
};

TEST_F(SavingStatusLabelTest, TheNoticeShowsWhileSavesFailAndGoesOnceARetryWorks) {
    test::FailingFlushStore& disk = RestartOnAFullDisk();
    LoadLabel();
    Frames();
    EXPECT_FALSE(Shown("Saving/Text")) << "nothing has failed yet";

    testing::internal::CaptureStderr();
    GameVariables::Instance()->AddCoins(40);
    EXPECT_TRUE(Shown("Saving/Text"));
    EXPECT_FALSE(GameVariables::Instance()->IsSaving());

    // Space comes back; no new save is made, yet the coins reach the disk within a retry period.
    Seconds(0.5f);
    EXPECT_TRUE(Shown("Saving/Text")) << "still failing";
    disk.failFlush = false;
    Seconds(static_cast<float>(GameVariables::SaveRetryInterval));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Shown("Saving/Text"));
    EXPECT_TRUE(GameVariables::Instance()->IsSaving());
    EXPECT_NE(errors.find("saving works again"), std::string::npos) << errors;
}

TEST_F(SavingStatusLabelTest, ALabelMadeAfterTheFailureShowsItAtOnce) {
    test::FailingFlushStore& disk = RestartOnAFullDisk();
    testing::internal::CaptureStderr();
    Load(
        R"({ "objects": [ { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] } ] })");
    Frames();
    GameVariables::Instance()->AddCoins(1);
    Load(R"({ "objects": [
        { "name": "Saving", "components": [ { "type": "SavingStatusLabel", "_label": "./Text" } ],
          "children": [ { "name": "Text", "components": [ { "type": "UiText", "text": "x" } ] } ] } ] })");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Shown("Saving/Text"));
    disk.failFlush = false;
}

TEST_F(SavingStatusLabelTest, TheShippedInterfaceHasTheNoticeHidden) {
    LoadGame();
    Frames();
    ASSERT_TRUE(Exists("UI/SavingStatus/SavingStatusText"));
    EXPECT_FALSE(Shown("UI/SavingStatus/SavingStatusText"));
}

}  // namespace
}  // namespace gf
