// Money items and their factory, note models, and the money heaps on the floor: a pile's shown
// size, the pick-up on the player's first entry with real trigger physics, the notes' flights,
// and the start money of a new player that stays gone once collected.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "items/CollectableItem.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "production/Machine.h"
#include "shop/CollectableMoneySet.h"
#include "shop/Money.h"
#include "shop/MoneyFactory.h"
#include "shop/MoneyFixture.h"
#include "shop/StartMoney.h"

namespace gf::money_test {
namespace {

// Builds small levels as JSON, steps the world and judges the money code from outside: the coins,
// the active note models, the effects among the root objects and the saved values. A scene begins
// with StartGame, which makes a new world on the kept store; a pile then gets its value, and the
// player's body is moved in or out of the trigger box. Moving the body does nothing by itself,
// because the contact is found while the world steps, so frames must run before a result is read.
// MoneyTest holds the pile helpers, and StartMoneyTest reuses them beside a machine and a pile
// whose value comes from the level.
json FactoryObject(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "MoneyFactory"}, {"_moneyPrefab", "Note"}}}}};
}

// A pile "Pile" worth nothing yet, with `notes` note models, its notes arching up on the way.
json PileObject(int notes, json fields = json::object()) {
    // The parameter is a copy, so the caller's object stays as it was. Keys set here replace the
    // caller's, and other keys pass through to the component.
    fields["type"] = "CollectableMoneySet";
    // Paths and children are built from the same count, so no path points at a missing model: 2
    // gives ./Note0 and ./Note1.
    fields["_moneyObjects"] = HeapPaths(notes);
    fields["_collectFxPrefab"] = "Fx";
    fields["_spawnFxPrefab"] = "Fx";
    fields["_glowFx"] = "./Glow";
    fields["_hightCurve"] = {{0, 0}, {0.5, 1}, {1, 0}};
    return ZoneObject("Pile", fields, HeapChildren(notes));
}

// Its value is a level field here, not set by the test, and no spawn effect is named. It refers to
// a root object called Machine, which the scene has to contain.
json StartMoneyObject(int coins) {
    return ZoneObject("StartMoney",
                      {{"type", "StartMoney"},
                       {"_startMoneyCount", coins},
                       {"_firstMachine", "/Machine"},
                       {"_moneyObjects", HeapPaths(3)},
                       {"_collectFxPrefab", "Fx"},
                       {"_glowFx", "./Glow"},
                       {"_hightCurve", "linear"}},
                      HeapChildren(3));
}

class MoneyTest : public MoneySceneTest {
  protected:
    // The base class goes first because it ends the world; checked before that, the factory would
    // still be registered. In scenes without a factory the check holds trivially.
    void TearDown() override {
        MoneySceneTest::TearDown();
        EXPECT_EQ(MoneyFactory::Instance(), nullptr) << "the factory is gone with its world";
    }
    CollectableMoneySet& Pile() { return Get<CollectableMoneySet>("Pile"); }
    // Reads the models' own active flags and expects the pile to have been built with at least
    // this many notes.
    int ShownNotes(int notes) {
        int shown = 0;
        for (int i = 0; i < notes; ++i)
            shown += Obj("Pile/Note" + std::to_string(i)).activeSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(MoneyTest, TheFactoryMakesNotesUnderItselfAndDestroysThemWhenTheyAsk) {
    StartGame({FactoryObject("MoneyFactory")});
    MoneyFactory* factory = MoneyFactory::Instance();
    ASSERT_EQ(factory, &Get<MoneyFactory>("MoneyFactory"));

    Money* note = factory->Create(250, Vec3(1, 2, 3), platform::IdentityQuat());
    EXPECT_EQ(note->Cost(), 250);
    EXPECT_EQ(note->gameObject().parent(), &Obj("MoneyFactory"));
    EXPECT_EQ(note->transform().position(), Vec3(1, 2, 3));
    EXPECT_NE(note->gameObject().GetComponent<CollectableItem>(), nullptr);
    EXPECT_TRUE(Obj("MoneyFactory").persistent());

    // Destroying takes effect in two stages: the object is marked at once, but the factory's child
    // list is checked after the next frame, when the removal has been carried out.
    note->Destroy();
    EXPECT_TRUE(note->gameObject().destroyed());
    Frames(1);
    EXPECT_EQ(Obj("MoneyFactory").childCount(), 0u);
}

TEST_F(MoneyTest, ANoteNobodyMadeStaysWhenItAsksToBeDestroyed) {
    StartGame({FactoryObject("MoneyFactory")});
    platform::GameObject* loose = world.CreateObject("Loose");
    // This note is added by hand and not through Create, so no factory knows it. A factory does
    // exist in the scene, which shows that its presence alone is not enough to remove a foreign
    // note.
    Money* note = loose->AddComponent<Money>();
    note->SetCost(10);
    note->Destroy();
    Frames(1);
    EXPECT_TRUE(Exists("Loose"));
}

TEST_F(MoneyTest, ANewerFactoryDestroysTheOlderOneWithItsNotes) {
    StartGame({FactoryObject("OldFactory")});
    MoneyFactory* old = MoneyFactory::Instance();
    old->Create(5, Vec3(0.0f), platform::IdentityQuat());
    old->Create(7, Vec3(0.0f), platform::IdentityQuat());

    // Load adds to the running world, where StartGame would have replaced it, so the two factories
    // meet. No templates are passed, yet the Create call below still finds Note from the first
    // load. The old pointer must not be used after the next frame.
    Load({{"objects", {FactoryObject("NewFactory")}}});
    EXPECT_EQ(MoneyFactory::Instance(), &Get<MoneyFactory>("NewFactory"));
    Frames(1);
    EXPECT_FALSE(Exists("OldFactory")) << "the older factory goes together with its notes";
    EXPECT_EQ(MoneyFactory::Instance()->Create(3, Vec3(0.0f), platform::IdentityQuat())->Cost(), 3);
}

TEST_F(MoneyTest, APileShowsNoteModelsInProportionToItsValueAndAlwaysTheFirst) {
    struct Row {
        int moneyCount, shown;
    };
    // Ten note models: a fill of f shows round(10 f) + 1 of them, halves to the even neighbour.
    const Row rows[] = {{1000, 1}, {25000, 6}, {60000, 10}, {50000, 10}, {0, 1},      {-300, 1},
                        {2500, 1}, {7500, 3},  {12500, 3},  {47500, 10}, {45000, 10}, {40000, 9}};
    StartGame({PileObject(10)});
    Frames(1);
    EXPECT_EQ(ShownNotes(10), 10) << "the size is not refreshed at start";
    // The rows fit a full value of 50000. 12500 is a fill of 0.25, and 2.5 rounds to the even 2,
    // so three models show; 7500 gives 1.5, which rounds to 2 and also shows three. 47500 gives
    // 9.5, rounded to 10, and the eleventh model is cut because ten exist.
    for (const Row& row : rows) {
        // One pile takes the rows in turn, so models must be switched back on as well as off:
        // 50000 shows ten, 0 leaves one, and 7500 later brings back three.
        Pile().SetMoneyCount(row.moneyCount);
        EXPECT_EQ(Pile().MoneyCount(), row.moneyCount);
        EXPECT_EQ(ShownNotes(10), row.shown) << "worth " << row.moneyCount;
        // The count alone would accept a heap with gaps, so the positions are checked too.
        for (int i = 0; i < row.shown; ++i)
            EXPECT_TRUE(Obj("Pile/Note" + std::to_string(i)).activeSelf())
                << "the first note models are the ones shown; worth " << row.moneyCount;
    }
}

TEST_F(MoneyTest, APileCreditsItsWholeValueOnThePlayersFirstEntryOnly) {
    StartGame({PileObject(4), PlayerObject()});
    Pile().SetMoneyCount(1500);
    Frames(2);
    EXPECT_EQ(Coins(), 0);

    WalkTo(Vec3(0.0f));
    Frames(2);
    EXPECT_EQ(Coins(), 1500) << "at the moment of entry";
    EXPECT_TRUE(Shown("Pile/Note0")) << "before any note has arrived";

    // The body has to leave for a few frames first, since a new entry is reported only after the
    // old contact has ended.
    WalkTo(kOutside);
    Frames(3);
    WalkTo(Vec3(0.0f));
    Frames(3);
    EXPECT_EQ(Coins(), 1500) << "a second entry while the notes fly adds nothing";
}

TEST_F(MoneyTest, OnlyThePlayerCollectsAPile) {
    StartGame({PileObject(2), PlayerObject()});
    Pile().SetMoneyCount(900);
    platform::GameObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition(kOutside);
    // The same kind of body and collider as the player's, but without the Player component, so
    // that component is the difference under test.
    walker->AddComponent<platform::Body>();
    walker->AddComponent<platform::BoxCollider>();
    Frames(2);
    walker->transform().SetPosition(Vec3(0.0f));
    // Longer than a collected pile lasts: with two notes it would be gone after about 3.04 s, so a
    // wrongly accepted walker would show here.
    Seconds(4.0f);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Exists("Pile"));
    EXPECT_FALSE(Pile().IsCollected());

    // The walker is still standing in the zone, so the player's entry must count even when the box
    // is already occupied.
    WalkTo(Vec3(0.0f));
    Frames(2);
    EXPECT_EQ(Coins(), 900);
}

TEST_F(MoneyTest, TheNotesLeaveOneByOneFlyHalfASecondAndThePileGoesThreeSecondsAfterTheLast) {
    constexpr int kNotes = 5;
    StartGame({PileObject(kNotes), PlayerObject()});
    // Far above a full pile, so all five models start active. A model hidden by the size rule
    // would be taken for an arrived note below.
    Pile().SetMoneyCount(100000);
    Frames(2);
    WalkTo(Vec3(0.0f));
    double entered = -1.0;
    std::vector<double> arrived(kNotes, -1.0);
    double gone = -1.0;
    for (int frame = 0; frame < 300 && gone < 0.0; ++frame) {
        world.Step(kFrame);
        // The coins are credited on entry, so their first rise marks the moment from which the
        // flights are timed.
        if (entered < 0.0 && Coins() > 0)
            entered = Now();
        // Checked before the notes are looked up, because they are children of the pile and go
        // with it.
        if (!Exists("Pile")) {
            gone = Now();
            break;
        }
        for (int i = 0; i < kNotes; ++i) {
            if (arrived[i] < 0.0 && !Obj("Pile/Note" + std::to_string(i)).activeSelf())
                arrived[i] = Now();
        }
    }
    ASSERT_GE(entered, 0.0);
    ASSERT_GE(gone, 0.0);
    // Each wait ends in the first frame at or past its end.
    EXPECT_NEAR(arrived[0] - entered, 0.5, kFrame + 1e-4);
    for (int i = 1; i < kNotes; ++i) {
        // Flights last equally long, so the gaps between arrivals equal the gaps between
        // departures, 0.02 s, plus at most one frame of rounding.
        EXPECT_GE(arrived[i] - arrived[i - 1], 0.02 - 1e-4) << "note " << i;
        EXPECT_LE(arrived[i] - arrived[i - 1], 0.02 + kFrame + 1e-4) << "note " << i;
    }
    const double lastLeft = arrived[kNotes - 1] - 0.5;
    // After the last note leaves, one more gap of 0.02 s passes and then 3 s. With five notes that
    // is nominally 0.08 + 3.02 = 3.10 s after entry. The departure is worked out from an arrival
    // already rounded to a frame, hence two frames of tolerance.
    EXPECT_NEAR(gone - lastLeft, 3.02, 2 * kFrame + 1e-4);
}

TEST_F(MoneyTest, TheNotesFollowTheWalkingPlayerAndArcOnTheWay) {
    StartGame({PileObject(1), PlayerObject()});
    // Worth almost nothing, but the first model shows at whatever value, so there is one note to
    // fly.
    Pile().SetMoneyCount(10);
    Frames(2);
    WalkTo(Vec3(0.0f));
    Frames(1);
    Seconds(0.2f);
    platform::Transform& note = Obj("Pile/Note0").transform();
    // About 0.2 s into a flight of 0.5 s, a straight path up to height 1 would have reached only
    // about 0.4, so a height above 0.8 has to come from the curve.
    EXPECT_GT(note.position().y, 0.8f) << "the curve lifts the note half way";

    // Still inside the box, and moved in mid-flight: a target fixed at departure would make the
    // note land at x and z 0.
    WalkTo(Vec3(0.5f, 0.0f, 0.5f));
    Seconds(0.4f);
    EXPECT_FALSE(Obj("Pile/Note0").activeSelf()) << "hidden on arrival";
    const Vec3 at = note.position();
    EXPECT_NEAR(at.x, 0.5f, 1e-4);
    EXPECT_NEAR(at.y, 1.0f, 1e-4) << "the player's position raised by 1";
    EXPECT_NEAR(at.z, 0.5f, 1e-4);
}

TEST_F(MoneyTest, APileFlashesOnItsFirstFrameAndItsGlowShrinksAwayOnCollection) {
    StartGame({PileObject(2), PlayerObject()});
    Obj("Pile").transform().SetPosition(Vec3(0.0f));
    Frames(1);
    ASSERT_EQ(CountRoots("Fx"), 1) << "the spawn effect";
    EXPECT_EQ(Obj("Fx").transform().position(), Vec3(0, 0.6f, 0));
    EXPECT_EQ(Obj("Fx").GetComponent<platform::ParticleEffect>()->playCount(), 1);

    WalkTo(Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(CountRoots("Fx"), 2) << "the collect effect";
    const double collected = Now();
    // The glow shrinks over 1.5 s, so half of that time leaves half of the scale. The small margin
    // keeps rounding in the summed time from adding a frame.
    while (Now() - collected < 0.75 - 1e-4)
        world.Step(kFrame);
    EXPECT_NEAR(Obj("Pile/Glow").transform().localScale().x, 0.5f, 0.03f);
    Seconds(0.8f);
    EXPECT_EQ(Obj("Pile/Glow").transform().localScale(), Vec3(0.0f));
}

TEST_F(MoneyTest, NoteModelsTurnByARandomAngleWithinTheirRangeWhenAsked) {
    struct Row {
        bool isRandom;
        float minRot, maxRot;
    };
    // Equal limits of 90 and 90 leave one possible angle and so test the exact turn; the last row
    // tests a range that is wholly negative.
    const Row rows[] = {{true, 90, 90}, {true, 30, 60}, {false, 30, 60}, {true, -45, -10}};
    for (const Row& row : rows) {
        StartGame({{{"name", "Note"},
                    {"components",
                     {{{"type", "MoneyModel"},
                       {"_isRandomYRotate", row.isRandom},
                       {"_minRot", row.minRot},
                       {"_maxRot", row.maxRot},
                       {"_rotatedObj", "./Model"}}}},
                    {"children", {{{"name", "Model"}, {"rotation", {0, 10, 0}}}}}}});
        // Read before the first frame, because the turn is made when the component starts.
        const platform::Quat before = Obj("Note/Model").transform().localRotation();
        Frames(1);
        const platform::Quat after = Obj("Note/Model").transform().localRotation();
        // Removes the starting rotation and leaves the added turn. The model begins at 10 degrees,
        // so a turn of 90 reads as 90, while setting the angle to 90 would read as 80.
        const platform::Vec3 forward = after * glm::inverse(before) * Vec3(0, 0, 1);
        const float turned = glm::degrees(std::atan2(forward.x, forward.z));
        EXPECT_NEAR(forward.y, 0.0f, 1e-4) << "about the vertical axis only";
        if (!row.isRandom) {
            EXPECT_NEAR(turned, 0.0f, 1e-3);
        } else {
            EXPECT_GE(turned, row.minRot - 1e-3) << row.minRot << " … " << row.maxRot;
            EXPECT_LE(turned, row.maxRot + 1e-3) << row.minRot << " … " << row.maxRot;
        }
    }
}

class StartMoneyTest : public MoneyTest {
  protected:
    // A second call in the same test acts as a restart, as the world is new but the store is kept.
    void StartLevel() {
        StartGame({machines_test::MachineObject("Machine", "Machine"), StartMoneyObject(300),
                   PlayerObject()});
    }
};

TEST_F(StartMoneyTest, ANewPlayerCollectsTheStartMoneyOnceAndItStaysGoneAfterARestart) {
    StartLevel();
    Frames(2);
    ASSERT_TRUE(Exists("StartMoney")) << "present on a fresh install";
    EXPECT_FALSE(Get<Machine>("Machine").IsOpen());

    WalkTo(Vec3(0.0f));
    Frames(2);
    EXPECT_EQ(Coins(), 300);
    // This saved flag is what tells the next start that the player is not new.
    EXPECT_EQ(saved.GetInt(GameController::IsNoFirstGameSaveKey, 0), 1);
    EXPECT_TRUE(Get<Machine>("Machine").IsOpen());
    EXPECT_EQ(CountRoots("Fx"), 1) << "one collect effect, no second one from the glow";

    WalkTo(kOutside);
    Frames(2);
    WalkTo(Vec3(0.0f));
    Seconds(4.0f);
    EXPECT_EQ(Coins(), 300) << "collected once";
    EXPECT_FALSE(Exists("StartMoney")) << "gone after its notes have flown";

    StartLevel();
    // Looked up directly, since before the next frame the object may be either absent or still
    // present and marked as destroyed.
    const platform::GameObject* left = world.Find("StartMoney");
    EXPECT_TRUE(left == nullptr || left->destroyed()) << "removed at creation";
    Frames(1);
    EXPECT_FALSE(Exists("StartMoney"));
    EXPECT_TRUE(Get<Machine>("Machine").IsOpen()) << "the first machine stays open";
    EXPECT_EQ(Coins(), 300);
}

TEST_F(StartMoneyTest, AReturningPlayerStandingOnTheStartMoneyGetsNothing) {
    // Set before the level loads. The player then stands in the box from the start, so a pile that
    // survived even briefly would have paid out.
    saved.SetInt(GameController::IsNoFirstGameSaveKey, 1);
    StartGame({machines_test::MachineObject("Machine", "Machine"), StartMoneyObject(300),
               PlayerObject(Vec3(0.0f))});
    Frames(3);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Get<Machine>("Machine").IsOpen());
}

}  // namespace
}  // namespace gf::money_test
