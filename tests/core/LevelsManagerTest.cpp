// The choice of the level scene to play: the prepared ones by number, then round in a circle or at
// random after the tutorial levels, with the random level repeated until it is completed.
#include "core/LevelsManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ui/UiFixture.h"

namespace gf {
namespace {

using test::Lines;

// Drives a LevelsManager placed by a small JSON level and checks its choices by the number
// LoadLevel returns, the scene lines in the log and the integers left in the save store. The
// stored restart flag ties the calls together: a load past the prepared levels sets it to 0,
// SetLevelCompleteStatus sets it by hand, and while it reads as incomplete a random load repeats
// the stored index instead of drawing. Tests of the random mode therefore have to set the flag
// before the call they check.
class LevelsManagerTest : public test::ShellTest {
  protected:
    // Splices both counts between pieces of raw string, so they reach the component as JSON
    // numbers. The return dereferences Instance(), so the manager must have registered itself by
    // the time Load returns.
    LevelsManager& Manager(int levelsCount, int tutorLevelsCount) {
        Load(R"({ "objects": [ { "name": "Game", "children": [
            { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] },
            { "name": "LevelsManager", "components": [ { "type": "LevelsManager",
                "_levelsCount": )" +
             std::to_string(levelsCount) + R"(, "_tutorLevelsCount": )" +
             std::to_string(tutorLevelsCount) + " } ] } ] } ] }");
        return *LevelsManager::Instance();
    }
};

TEST_F(LevelsManagerTest, PreparedLevelsLoadTheirOwnSceneAndLeaveTheCompleteStatus) {
    LevelsManager& manager = Manager(10, 2);
    EXPECT_EQ(manager.LoadLevel(4, LevelLoopMode::Circe), 4);
    // Ten equals the level count and is the last number that loads its own scene, so the random
    // mode changes nothing here.
    EXPECT_EQ(manager.LoadLevel(10, LevelLoopMode::Random), 10);
    EXPECT_EQ(TakeLog(), (Lines{"LoadScene1 index 4", "LoadScene1 index 10"}));
    EXPECT_FALSE(saved.HasKey(LevelsManager::RestartFlagSaveKey));
    // No flag is stored at this point, so a missing key has to read as complete.
    EXPECT_TRUE(manager.GetLevelCompleteStatus()) << "complete until told otherwise";
}

TEST_F(LevelsManagerTest, LevelsPastThePreparedOnesGoRoundInACircle) {
    LevelsManager& manager = Manager(10, 2);
    // With ten levels, 12 comes round to 2. That is one of the two tutorial levels, so the circle
    // includes them, unlike the random draw.
    EXPECT_EQ(manager.LoadLevel(12, LevelLoopMode::Circe), 2);
    EXPECT_EQ(TakeLog(), Lines{"LoadScene2 index 2"});
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(saved.GetInt(LevelsManager::RestartFlagSaveKey, -1), 0);
    EXPECT_FALSE(manager.GetLevelCompleteStatus());
}

TEST_F(LevelsManagerTest, AnUnknownLoopModeGoesToTheFirstLevel) {
    LevelsManager& manager = Manager(10, 2);
    // The circle would turn 15 into 5, so a result of 1 can only come from the fallback.
    EXPECT_EQ(manager.LoadLevel(15, static_cast<LevelLoopMode>(7)), 1);
    EXPECT_EQ(TakeLog(), Lines{"LoadScene2 index 1"});
}

TEST_F(LevelsManagerTest, WithoutPreparedLevelsTheCircleFallsBackToTheFirstLevel) {
    LevelsManager& manager = Manager(0, 0);
    EXPECT_EQ(manager.LoadLevel(3, LevelLoopMode::Circe), 1);
    EXPECT_EQ(TakeLog(), Lines{"LoadScene2 index 1"});
}

TEST_F(LevelsManagerTest, ARandomLevelIsDrawnAfterTheTutorialsAndRepeatedUntilCompleted) {
    LevelsManager& manager = Manager(6, 2);
    for (int draw = 0; draw < 40; ++draw) {
        // The load in the previous pass left the level incomplete; without this reset every later
        // pass would repeat the first index and draw nothing.
        manager.SetLevelCompleteStatus(true);
        const int index = manager.LoadLevel(7, LevelLoopMode::Random);
        // Two tutorials and six levels allow 3, 4 or 5, as the upper bound is exclusive.
        EXPECT_GE(index, 3) << "never a tutorial level";
        EXPECT_LT(index, 6);
        EXPECT_EQ(saved.GetInt(LevelsManager::RandomLoadLevelNumberSaveKey), index);
        EXPECT_FALSE(manager.GetLevelCompleteStatus());

        // Not completed: the same level again, whatever the number asked for.
        EXPECT_EQ(manager.LoadLevel(9, LevelLoopMode::Random), index);
    }
}

TEST_F(LevelsManagerTest, AnUnfinishedRandomLevelWithNothingStoredIsSceneZero) {
    LevelsManager& manager = Manager(6, 2);
    // Clears the flag with no draw before it, so the repeat reads an index that was never stored
    // and gets 0.
    manager.SetLevelCompleteStatus(false);
    EXPECT_EQ(manager.LoadLevel(8, LevelLoopMode::Random), 0);
}

TEST_F(LevelsManagerTest, ANegativeLevelNumberIsRejected) {
    LevelsManager& manager = Manager(10, 2);
    // Caught by hand because the text of the exception is checked as well as its type.
    try {
        manager.LoadLevel(-1, LevelLoopMode::Circe);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "levelNumber");
    }
    // The number is checked before any scene is asked for, so a rejected call leaves no trace in
    // the log.
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(manager.LoadLevel(0, LevelLoopMode::Circe), 0);
}

TEST_F(LevelsManagerTest, TheCompleteStatusIsStoredAsOneOrZero) {
    LevelsManager& manager = Manager(10, 2);
    manager.SetLevelCompleteStatus(false);
    EXPECT_EQ(saved.GetInt(LevelsManager::RestartFlagSaveKey, -1), 0);
    manager.SetLevelCompleteStatus(true);
    EXPECT_EQ(saved.GetInt(LevelsManager::RestartFlagSaveKey, -1), 1);
    saved.SetInt(LevelsManager::RestartFlagSaveKey, 2);
    EXPECT_FALSE(manager.GetLevelCompleteStatus()) << "only 1 is complete";
}

TEST_F(LevelsManagerTest, ALaterManagerRemovesItself) {
    LevelsManager& first = Manager(10, 2);
    Load(R"({ "objects": [ { "name": "SecondManager",
                             "components": [ { "type": "LevelsManager" } ] } ] })");
    EXPECT_EQ(LevelsManager::Instance(), &first);
    // The whole object is gone as soon as Load returns, with no frame in between.
    EXPECT_EQ(world.Find("SecondManager"), nullptr);
    EXPECT_EQ(first.CurrentLevel(), nullptr);
}

}  // namespace
}  // namespace gf
