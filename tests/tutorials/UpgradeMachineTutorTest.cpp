// The first-upgrade tutorial: it waits for 100 coins, then points at the upgrade zone with an arrow
// and a highlight until the watched level changes; then it closes the upgrade popup, creates its
// end machine and goes, and a level above 0 keeps it from ever showing again.
#include <gtest/gtest.h>

#include "TutorFixture.h"
#include "core/SaveableVariable.h"
#include "platform/scene/Animator.h"
#include "tutorials/UpgradeMachineTutor.h"
#include "ui/Popup.h"

namespace gf::test {
namespace {

// Builds a small scene as JSON and drives one tutorial through its coin threshold and its
// purchase. The coins go into the save before the scene loads, and the tests then read the
// tutorial's state, the arrow count and the highlight. Reloading over a kept or a wiped save
// decides whether earlier progress carries over.
json UpgradeObjects() {
    return json::array(
        {{{"name", "Upgrade"},
          {"components",
           {{{"type", "SaveableVariable"}, {"_valueName", "TutorUpgrade"}, {"_maxValue", 3}}}}},
         {{"name", "UpgradeZone"}, {"position", {0, 0, 5}}},
         {{"name", "Highlight"}, {"active", false}, {"components", {{{"type", "Animator"}}}}},
         {{"name", "UpgradePopup"},
          {"components", {{{"type", "Popup"}, {"_body", "./Body"}}}},
          {"children", {{{"name", "Body"}}}}},
         {{"name", "UpgradeTutor"},
          {"components",
           {{{"type", "UpgradeMachineTutor"},
             {"_arrowTargetPoint", "/UpgradeZone"},
             {"_saveableVariable", "/Upgrade"},
             {"_animator", "/Highlight"},
             {"_tutorEndMachine", "/TutorDone"},
             {"_popup", "/UpgradePopup"}}}}}});
}

class UpgradeMachineTutorTest : public TutorSceneTest {
  protected:
    void LoadWithCoins(int coins) {
        // The balance must be saved before the load, because the tutorial already judges it while
        // the scene loads: with 100 coins it is active before any frame has run.
        saved.SetInt(GameVariables::CoinsCountSaveKey, coins);
        LoadTutorScene(json::array(), UpgradeObjects());
    }
    UpgradeMachineTutor* Tutor() const {
        platform::GameObject* o = world.Find("UpgradeTutor");
        // Gives null once the object is gone, and the tests use the result unchecked, so call it
        // only while the tutorial still exists.
        return o != nullptr ? o->GetComponent<UpgradeMachineTutor>() : nullptr;
    }
};

TEST_F(UpgradeMachineTutorTest, ItShowsFromAHundredCoinsOnTheFrameAfterTheLastCoin) {
    struct Row {
        int coins;
        bool shownAtOnce;
    };
    for (const Row& row : {Row{99, false}, Row{100, true}, Row{5000, true}}) {
        SCOPED_TRACE(row.coins);
        // Each row needs an empty save and a new world, or the coins of the row before would
        // count.
        saved.DeleteAll();
        RestartWorld();
        LoadWithCoins(row.coins);
        EXPECT_EQ(Tutor()->State(), row.shownAtOnce ? "active" : "waiting");
        EXPECT_EQ(ArrowCount(), row.shownAtOnce ? 1 : 0);
        EXPECT_EQ(Shown("Highlight"), row.shownAtOnce);
        if (row.shownAtOnce)
            continue;
        // Only the row of 99 gets here, and 99 + 1 = 100 just reaches the threshold.
        GameVariables::RequireInstance().AddCoins(1);
        EXPECT_EQ(ArrowCount(), 0) << "not before its next frame update";
        Frames(1);
        EXPECT_EQ(Tutor()->State(), "active");
        EXPECT_EQ(ArrowCount(), 1);
        EXPECT_EQ(Tutor()->Arrow()->Target(), &Obj("UpgradeZone").transform());
        EXPECT_TRUE(Shown("Highlight"));
    }
}

TEST_F(UpgradeMachineTutorTest, BuyingTheUpgradeEndsItAtOnceAndForGood) {
    LoadWithCoins(150);
    // The popup is opened first so that its closing can be seen later.
    Get<Popup>("UpgradePopup").OpenPopup();
    Frames(1);
    ASSERT_TRUE(Shown("UpgradePopup/Body"));

    // No frame runs between this call and the checks up to the animator flag, so the arrow, the
    // end machine, its save entry and the flag must all change inside the call.
    Get<SaveableVariable>("Upgrade").SetValue(1);
    EXPECT_EQ(ArrowCount(), 0) << "the arrow goes at once";
    EXPECT_TRUE(MachineAt("TutorDone").IsCreated());
    EXPECT_EQ(saved.GetInt("_Machine-TutorDoneIsCreated", 0), 1);
    EXPECT_FALSE(Get<platform::Animator>("Highlight").GetBool("IsActive"));
    Frames(2);
    EXPECT_FALSE(Shown("UpgradePopup/Body")) << "the popup closes";

    // With the two frames above this is just past one second; the 9 seconds below bring the total
    // just past ten.
    Seconds(1.1f);
    EXPECT_FALSE(Exists("Highlight")) << "the highlight goes after a second";
    EXPECT_TRUE(Exists("UpgradeTutor"));
    Seconds(9.0f);
    EXPECT_FALSE(Exists("UpgradeTutor")) << "the tutorial after ten";

    // The save is kept this time. 500 coins are well over the threshold, so only the saved level
    // can hold the tutorial back.
    RestartWorld();
    LoadWithCoins(500);
    EXPECT_EQ(Tutor()->State(), "done") << "the bought level keeps it away";
    EXPECT_EQ(ArrowCount(), 0);
    EXPECT_FALSE(Shown("Highlight"));
}

}  // namespace
}  // namespace gf::test
