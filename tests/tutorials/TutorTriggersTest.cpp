// The floor zones of the tutorials: the player walking in starts, finishes or re-aims them, on
// every entry; anything else walking in does nothing.
#include <gtest/gtest.h>

#include "items/CarrierFixture.h"
#include "platform/nav/NavAgent.h"
#include "platform/ui/UiSpaceFollower.h"
#include "tutorials/CollectComponentTutor.h"
#include "tutorials/MoveTutor.h"

namespace gf::test {
namespace {

using nlohmann::json;
using platform::Vec3;

// Zones lie in a row at z = -3, one unit apart and 0.8 wide. A walker 0.6 wide standing at x = -2
// spans -2.3 to -1.7, inside its own zone (-2.4 to -1.6) and clear of the next, which begins at
// -1.4. Wider boxes or closer zones could set off two triggers at once.
json Zone(const std::string& name, float x, json trigger) {
    return {{"name", name},
            {"position", {x, 0, -3}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.8, 1, 0.8}}, {"layer", 4}},
              trigger}}};
}

// Builds the player and the stranger alike, with the same collider, layer, agent and children, so
// that the Player component is the difference the triggers can react to. Both start at z = 3, well
// away from the zones. The name prefixes the saved variables, which keeps "PlayerSpeed" apart from
// "StrangerSpeed".
json Walker(const std::string& name, bool player) {
    json components = {{{"type", "NavAgent"}, {"speed", 4}, {"radius", 0.3}},
                       {{"type", "AgentMover"}},
                       {{"type", "Body"}},
                       {{"type", "BoxCollider"}, {"size", {0.6, 1.8, 0.6}}, {"layer", 2}}};
    // The references are relative to the walker: "." is the object itself, and "./Back", "./Speed"
    // and "./Power" are the children declared below, so renaming a child means changing its
    // reference here too.
    if (player)
        components.push_back({{"type", "Player"},
                              {"_mover", "."},
                              {"itemsStack", "./Back"},
                              {"_speedLevel", "./Speed"},
                              {"_speedByLevelValues", {4}},
                              {"_powerLevel", "./Power"},
                              {"_powerByLevelValues", {5}}});
    return {{"name", name},
            {"position", {-3, 0, 3}},
            {"components", components},
            {"children",
             {{{"name", "Back"}, {"components", {{{"type", "ItemsStack"}}}}},
              {{"name", "Speed"},
               {"components", {{{"type", "SaveableVariable"}, {"_valueName", name + "Speed"}}}}},
              {{"name", "Power"},
               {"components", {{{"type", "SaveableVariable"}, {"_valueName", name + "Power"}}}}}}}};
}

class TutorTriggersTest : public CarrierTest {
  protected:
    void SetUp() override {
        CarrierTest::SetUp();
        // The start and end zones of a tutorial use the same trigger type; `_targetState` false
        // makes one finish it, and the start zones leave that field at its default. The move
        // tutorial slows the game to 0.5, which StepOnto has to allow for.
        Load(json::array(
            {GameVariablesObject(),
             FloorWithWall(),
             {{"name", "MoveTutor"},
              {"components", {{{"type", "MoveTutor"}, {"_timeScale", 0.5}}}}},
             {{"name", "Marker"},
              {"components", {{{"type", "UiRect"}}, {{"type", "UiSpaceFollower"}}}}},
             {{"name", "Crate"}},
             {{"name", "Shelf"}},
             {{"name", "CollectTutor"},
              {"components", {{{"type", "CollectComponentTutor"}, {"_arrow", "/Marker"}}}}},
             Zone("MoveStart", -2, {{"type", "MoveTutorTrigger"}, {"_tutor", "/MoveTutor"}}),
             Zone(
                 "MoveEnd", -3,
                 {{"type", "MoveTutorTrigger"}, {"_tutor", "/MoveTutor"}, {"_targetState", false}}),
             Zone("CollectStart", -1,
                  {{"type", "CollectComponentTutorTrigget"},
                   {"_tutor", "/CollectTutor"},
                   {"_component", "/Crate"}}),
             Zone("Retarget", 0,
                  {{"type", "SetArrowTargetTrigger"},
                   {"_tutor", "/CollectTutor"},
                   {"_component", "/Shelf"}}),
             Zone("CollectEnd", 1,
                  {{"type", "CollectComponentTutorTrigget"},
                   {"_tutor", "/CollectTutor"},
                   {"_targetState", false}}),
             Walker("Player", true),
             Walker("Stranger", false)}));
        ExactFrames(1);
    }
    // Puts a walker on a zone and lets the physics see it.
    void StepOnto(const std::string& walker, const std::string& zone) {
        // Warping puts the walker straight on the zone. Walking along the row would cross the
        // zones in between and fire their triggers as well.
        Vec3 at = Obj(zone).transform().position();
        ASSERT_TRUE(Get<platform::NavAgent>(walker).Warp(at));
        // Slowed down, a frame may hold no physics step: a few steps of game time.
        const double from = world.time().time();
        // Measured in game time, so the number of frames grows as the game slows: at scale 0.5,
        // 0.1 s of game time takes 0.2 s of real time. The loop needs a scale above 0 to end.
        while (world.time().time() < from + 0.1)
            ExactFrames(1);
    }
    platform::GameObject* MarkerTarget() const {
        return Get<platform::UiSpaceFollower>("Marker").Target();
    }
};

// One world serves the whole test, and each step starts from the state the previous one left.
TEST_F(TutorTriggersTest, OnlyThePlayerWalkingInStartsFinishesAndReAimsTheTutorials) {
    // The stranger goes first, while both tutorials are idle, so that a reaction to him would show
    // as a changed state.
    StepOnto("Stranger", "MoveStart");
    StepOnto("Stranger", "CollectStart");
    EXPECT_EQ(Get<MoveTutor>("MoveTutor").State(), "idle") << "not for anyone but the player";
    EXPECT_EQ(Get<CollectComponentTutor>("CollectTutor").State(), "idle");

    struct Row {
        const char* zone;
        const char* move;
        const char* collect;
        const char* marker;
    };
    // The order of the rows matters. CollectStart comes a second time after Retarget, so the
    // player enters it anew; the marker staying on Shelf rather than returning to Crate shows that
    // the running tutorial ignored the start. Finishing leaves the marker's target as it was, and
    // the last row enters MoveStart again once that tutorial is done.
    for (const Row& row :
         {Row{"MoveStart", "started", "idle", ""},
          Row{"CollectStart", "started", "started", "Crate"},
          Row{"Retarget", "started", "started", "Shelf"},
          Row{"CollectStart", "started", "started", "Shelf"},  // already on
          Row{"CollectEnd", "started", "done", "Shelf"}, Row{"MoveEnd", "done", "done", "Shelf"},
          Row{"MoveStart", "done", "done", "Shelf"}}) {  // never again
        SCOPED_TRACE(row.zone);
        StepOnto("Player", row.zone);
        EXPECT_EQ(Get<MoveTutor>("MoveTutor").State(), row.move);
        EXPECT_EQ(Get<CollectComponentTutor>("CollectTutor").State(), row.collect);
        // The marker has no target until the collect tutorial aims it, so the pointer is tested
        // before its name is read.
        EXPECT_EQ(MarkerTarget() ? MarkerTarget()->name() : "", row.marker);
    }
}

}  // namespace
}  // namespace gf::test
