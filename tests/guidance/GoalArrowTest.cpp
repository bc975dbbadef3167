// A goal's screen-edge arrow: made when the goal first shows, pointing at it, hidden and shown
// again with it, and gone with it.
#include "guidance/GoalArrow.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "platform/scene/GameObject.h"

namespace gf::test {
namespace {

using nlohmann::json;

// Follows a goal's arrow from creation to removal by switching or destroying the goal's parent.
// StartGoal loads an arrow service named Arrows and a goal, Bank/Zone, under a parent that is
// active or not. The arrows become children of the service's object, so counting those children
// tells how many exist, and the goal itself has to pass its showing, hiding and destruction on to
// an arrow outside its own hierarchy.
class GoalArrowTest : public WorldFixture {
  protected:
    // An arrow service, and a goal under a parent that starts shown or hidden.
    void StartGoal(bool parentShown) {
        const json arrow = {{"name", "Arrow"},
                            {"components",
                             {{{"type", "BorderArrow"},
                               {"_borderOffset", 100},
                               {"_arrowPivot", "./Pivot"},
                               {"_viewInScreen", false},
                               {"_centerOffZone", 0.1}}}},
                            {"children", {{{"name", "Pivot"}}}}};
        // One template serves as both prefabs, since the tests look at the arrow's count, target
        // and visibility, not at its kind.
        Load({{"templates", {{"GoalTestArrow", arrow}}},
              {"objects",
               {{{"name", "Arrows"},
                 {"components",
                  {{{"type", "BorderArrowService"},
                    {"_arrowPrefab", "GoalTestArrow"},
                    {"_tutorArrowPrefab", "GoalTestArrow"}}}}},
                {{"name", "Bank"},
                 {"active", parentShown},
                 {"children",
                  {{{"name", "Zone"},
                    {"position", {3, 0, 4}},
                    {"components", {{{"type", "GoalArrow"}}}}}}}}}}});
        Frames(1);
    }
    // Looked up afresh on each call, so it needs Bank to exist; after Bank is destroyed only
    // Arrows() is still usable.
    GoalArrow& Goal() const { return Get<GoalArrow>("Bank/Zone"); }
    std::size_t Arrows() const { return Obj("Arrows").childCount(); }
};

TEST_F(GoalArrowTest, AShownGoalHasAnArrowAtItThatHidesAndShowsWithIt) {
    StartGoal(true);
    ASSERT_NE(Goal().Arrow(), nullptr);
    EXPECT_EQ(Goal().Arrow()->Target(), &Obj("Bank/Zone").transform());
    EXPECT_TRUE(Goal().Arrow()->gameObject().activeInHierarchy());

    Obj("Bank").SetActive(false);
    // No frame runs between the switch and the check: the arrow must be hidden at once, and shown
    // again in the same way below.
    EXPECT_FALSE(Goal().Arrow()->gameObject().activeInHierarchy());
    Obj("Bank").SetActive(true);
    EXPECT_TRUE(Goal().Arrow()->gameObject().activeInHierarchy());
    EXPECT_EQ(Arrows(), 1u) << "one arrow, whatever the showing and hiding";
}

TEST_F(GoalArrowTest, AGoalThatIsNotShownYetGetsItsArrowWhenItShows) {
    StartGoal(false);
    EXPECT_EQ(Arrows(), 0u);

    Obj("Bank").SetActive(true);
    Frames(1);

    // A fatal check, because the next line reads through Goal().Arrow().
    ASSERT_EQ(Arrows(), 1u);
    EXPECT_EQ(Goal().Arrow()->Target(), &Obj("Bank/Zone").transform());
}

TEST_F(GoalArrowTest, TheArrowGoesWithItsGoal) {
    StartGoal(true);
    ASSERT_EQ(Arrows(), 1u);

    world.Destroy(&Obj("Bank"));
    // The arrow's removal is checked after a frame has run, not straight after the Destroy call.
    Frames(1);

    EXPECT_EQ(Arrows(), 0u);
}

}  // namespace
}  // namespace gf::test
