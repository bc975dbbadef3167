// The test switches: one activates an object when a run starts, the other ends the run as a win or
// a loss when it is pressed.
#include <gtest/gtest.h>

#include "core/TestGameOverCube.h"
#include "core/TestGameStarter.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Transform.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::Lines;

class TestSwitchesTest : public test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        LoadShell();  // the first launch: the run starts with the start button
        Load(R"({ "objects": [
          { "name": "Eye", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
          { "name": "WinCube", "position": [-1.5, 0, 0], "components": [ { "type": "BoxCollider" },
              { "type": "TestGameOverCube", "_isWinResult": true } ] },
          { "name": "LoseCube", "position": [1.5, 0, 0], "components": [ { "type": "BoxCollider" },
              { "type": "TestGameOverCube", "_isWinResult": false } ] },
          { "name": "Starter", "components": [ { "type": "TestGameStarter",
              "_enablingObject": "Switched" } ] },
          { "name": "Switched", "active": false } ] })");
        Seconds(0.5f);
        TakeLog();
    }

    // Presses the pointer on a cube through the main camera, over two frames.
    void PressCube(const char* path) {
        const platform::Vec3 onScreen =
            world.mainCamera()->WorldToScreenPoint(Obj(path).transform().position());
        const platform::Vec2 point(onScreen.x, onScreen.y);
        world.input().PointerDown(point);
        world.Step(test::kFrame);
        world.input().PointerUp(point);
        world.Step(test::kFrame);
    }
};

TEST_F(TestSwitchesTest, TheStarterSwitchesItsObjectOnWhenARunStarts) {
    EXPECT_FALSE(Shown("Switched"));
    GameController::Instance()->GameStart();
    EXPECT_TRUE(Shown("Switched"));
}

TEST_F(TestSwitchesTest, PressingACubeEndsTheRunAsItsResult) {
    struct Case {
        const char* cube;
        Lines log;
    };
    const Case cases[] = {
        {"WinCube",
         {"CLICK TEST CUBE!!!!! IsWinResult: True", "GameController: Game WIN (level 1)",
          "event win"}},
        {"LoseCube",
         {"CLICK TEST CUBE!!!!! IsWinResult: False", "GameController: Game LOSE (level 1)",
          "event lose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cube);
        GameController::Instance()->GameStart();
        TakeLog();
        PressCube(c.cube);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(TestSwitchesTest, PressingACubeWithoutARunOnlyLogs) {
    PressCube("WinCube");
    EXPECT_EQ(TakeLog(), Lines{"CLICK TEST CUBE!!!!! IsWinResult: True"});
}

}  // namespace
}  // namespace gf
