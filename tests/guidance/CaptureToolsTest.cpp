// The tools for recording footage: the hand cursor that glides to touches and rests off screen,
// and the screenshots of the 1 key, numbered on from the files already in the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "guidance/MarketingHand.h"
#include "guidance/SimpleScreenshoter.h"
#include "platform/scene/Transform.h"

namespace gf::test {
namespace {

using nlohmann::json;
using platform::Vec2;
using platform::Vec3;

// Drives the recording tools through fake input and reads back what they do. LoadTools puts the
// hand and the screenshot component into one world with the capture flag on or off; a test then
// sends pointer or key events to world.input(), lets frames run, and looks at the hand's position
// or at the queue of requested screenshot paths. The screen size, the flag and the data folder are
// set before the objects load.
class CaptureToolsTest : public WorldFixture {
  protected:
    void LoadTools(bool captureMode) {
        world.SetScreenSize(Vec2(1080, 1920));
        world.SetCaptureMode(captureMode);
        Load({{"objects",
               {{{"name", "Hand"},
                 {"components",
                  {{{"type", "UiRect"}}, {{"type", "UiPivot"}}, {{"type", "MarketingHand"}}}}},
                {{"name", "Screenshots"}, {"components", {{{"type", "SimpleScreenshoter"}}}}}}}});
        Frames(1);
    }
    // The hand's y counts up from the bottom of the screen, while pointer events count down from
    // the top: a touch at y = 1520 on the 1920 px screen is a hand at 400.
    Vec3 HandAt() const { return Obj("Hand").transform().position(); }
    // The process id and the test name keep runs side by side out of each other's folder.
    // Leftovers are removed and the folder is not created, so the caller has to do that.
    std::filesystem::path TempFolder() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("gf-capture-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        return folder;
    }
    // Taking the requests also empties the queue, so each call sees only its own press. This
    // returns a value and so cannot use a fatal assertion; with no request it returns an empty
    // string instead of reading the front of an empty vector.
    std::string PressOne() {
        world.input().KeyDown(platform::Key::Num1);
        Frames(1);
        world.input().KeyUp(platform::Key::Num1);
        std::vector<std::string> requests = world.TakeScreenshotRequests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? "" : requests.front();
    }
};

TEST_F(CaptureToolsTest, WithoutTouchesTheHandRestsOffScreenAndWithoutTheFlagItIsHidden) {
    LoadTools(true);
    Seconds(3.0f);
    // The resting place is 200 px past the right edge and 100 px below the bottom.
    EXPECT_EQ(HandAt(), Vec3(1280, -100, 0));
    EXPECT_TRUE(Shown("Hand"));

    RestartWorld();
    LoadTools(false);
    EXPECT_FALSE(Shown("Hand")) << "a player never sees it";
}

TEST_F(CaptureToolsTest, TheHandGlidesToATapPressesAndDriftsBackAtAboutThatHeight) {
    LoadTools(true);
    world.input().PointerDown(Vec2(300, 1520));  // 400 pixels above the bottom
    Seconds(0.5f);
    EXPECT_LT(glm::length(HandAt() - Vec3(300, 400, 0)), 2.0f) << "it went to the touch";
    EXPECT_TRUE(Get<MarketingHand>("Hand").IsPressing()) << "and pressed once there";
    world.input().PointerUp(Vec2(300, 1520));
    Frames(1);
    EXPECT_FALSE(Get<MarketingHand>("Hand").IsPressing()) << "lifted with the finger";
    Seconds(2.0f);
    const Vec3 rest = Get<MarketingHand>("Hand").RestPosition();
    // The hand is already heading for its new rest, which takes its height from the touch: above
    // 200 and up to 600 for a touch at 400, no longer the -100 of the start.
    EXPECT_EQ(Get<MarketingHand>("Hand").Target(), rest);
    EXPECT_EQ(rest.x, 1280.0f);
    EXPECT_GT(rest.y, 400.0f - 200.0f);
    EXPECT_LE(rest.y, 400.0f + 200.0f);
    Seconds(3.0f);
    EXPECT_GT(HandAt().x, 1080.0f) << "off the right edge again";
}

TEST_F(CaptureToolsTest, ScreenshotsAreNumberedOnFromTheFilesOfThatSizeAlreadyThere) {
    struct Row {
        std::vector<std::string> existing;
        std::string first;  // the name the first press saves to
    };
    // Numbering goes on from the highest number, not from the first gap or the file count: with
    // only 4 present the next is 5. The other size, the name without a number and the text file
    // are passed over.
    for (const Row& row :
         {Row{{}, "1080x1920_0.png"},
          Row{{"1080x1920_0.png", "1080x1920_1.png", "1080x1920_2.png"}, "1080x1920_3.png"},
          Row{{"1080x1920_4.png", "540x960_9.png", "1080x1920_x.png", "notes.txt"},
              "1080x1920_5.png"}}) {
        SCOPED_TRACE(row.first);
        const std::filesystem::path folder = TempFolder();
        std::filesystem::create_directories(folder / "Screenshots");
        for (const std::string& name : row.existing)
            std::ofstream(folder / "Screenshots" / name) << "x";
        RestartWorld();
        // Set on the fresh world before the tools load, so that the numbering starts from this
        // row's files.
        world.SetDataFolder(folder.string());
        LoadTools(false);
        const std::filesystem::path first = PressOne();
        EXPECT_EQ(first, folder / "Screenshots" / row.first);
        const std::string next = PressOne();
        // The test saves no picture for the first press, so the second name has to differ without
        // relying on a new file in the folder.
        EXPECT_NE(next, first.string()) << "a second press never reuses the name";
        Frames(3);
        EXPECT_TRUE(world.TakeScreenshotRequests().empty()) << "one picture a press";
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace gf::test
