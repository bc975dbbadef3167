/*
 * Checks how physics turns overlaps between trigger zones and moving bodies into enter, stay and
 * exit reports. The reporting tests build a scene with Zone and Crate, run Step, and compare what
 * Take returns with an exact list, so the order of the reports is tested as well as their content.
 * Take also empties the log, which is why set-up steps are followed by a bare Take before the step
 * under test. GoogleTest builds a new fixture for each test but not for each table row, so loops
 * over cases must reset or reuse the world themselves. Further tests cover overlap shapes, grid
 * cell sizes, allocations and the registered component fields.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/scene/ComponentRegistry.h"

#include "AllocationCounter.h"
#include "Cat.h"

namespace platform::physics_test {
namespace {

using gf::test::Cat;

using PhysicsTest = PhysicsFixture;

// Something a callback can read from the other object.
struct Label : Component {
    std::string text;
};

// The zone's half size is 1 and the ball's radius 0.5, so along x they touch up to a centre
// distance of 1.5. At 1.2 the gap to the face is 0.2 and they overlap; at 1.6 it is 0.6 and they
// do not. One contact yields two log lines per step, one from each side.
TEST_F(PhysicsTest, ABodyEntersStaysEachStepAndLeavesAZone) {
    Zone("Dock", Vec3(0.0f));
    GameObject* crate = Crate("Crate", Vec3(5.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Take(), Log{});

    crate->transform().SetPosition(Vec3(1.2f, 0.0f, 0.0f));  // the ball reaches into the box
    Step();
    EXPECT_EQ(Take(), (Log{"Dock enter Crate", "Crate enter Dock"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Dock stay Crate", "Crate stay Dock"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Dock stay Crate", "Crate stay Dock"}));
    EXPECT_EQ(world.physics().contactCount(), 1u);

    crate->transform().SetPosition(Vec3(1.6f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Take(), (Log{"Dock exit Crate", "Crate exit Dock"}));
    Step();
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(world.physics().contactCount(), 0u);
}

// The crate jumps from A to B within a single step, so both changes fall into the same batch of
// reports. Both sides of the old contact must hear the exit before either side of the new one
// hears an enter.
TEST_F(PhysicsTest, LeavingOneZoneIsReportedBeforeEnteringTheNext) {
    Zone("A", Vec3(0.0f));
    Zone("B", Vec3(10.0f, 0.0f, 0.0f));
    GameObject* crate = Crate("Crate", Vec3(0.0f));
    Step();
    Take();
    crate->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Take(), (Log{"A exit Crate", "Crate exit A", "B enter Crate", "Crate enter B"}));
}

// Who is a zone (a trigger) and who is a body (has a Body) decides whether a pair is a contact.
TEST_F(PhysicsTest, OnlyZonesAndBodiesOfOtherObjectsMakeContacts) {
    struct Side {
        bool trigger;
        bool body;
    };
    struct Case {
        const char* what;
        Side a, b;
        Log expected;
    };
    // Both objects sit at the origin and so overlap in every row; only the flags decide the
    // result. A contact needs a trigger on one side and a Body on the other. With two moving
    // triggers that holds in both directions, yet each side must still hear just one enter.
    const std::vector<Case> cases = {
        {"static zone, moving solid", {true, false}, {false, true}, {"A enter B", "B enter A"}},
        {"static zone, moving trigger", {true, false}, {true, true}, {"A enter B", "B enter A"}},
        {"two moving triggers: once", {true, true}, {true, true}, {"A enter B", "B enter A"}},
        {"static zone, static solid", {true, false}, {false, false}, {}},
        {"two static zones", {true, false}, {true, false}, {}},
        {"two moving solids", {false, true}, {false, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.DestroyAll();
        for (const auto& [name, side] : {std::pair{"A", c.a}, std::pair{"B", c.b}}) {
            GameObject* o = world.CreateObject(name);
            if (side.body)
                o->AddComponent<Body>();
            o->AddComponent<SphereCollider>()->isTrigger = side.trigger;
            Listen(o);
        }
        // Drops whatever tearing down the previous row's objects may have logged, so that only
        // this row's step is compared.
        Take();
        Step();
        EXPECT_EQ(Take(), c.expected);
    }
}

// Reach has radius 2 and Box radius 0.5 at distance 2, so they overlap (2 < 2.5). The player's own
// ball ends 1 short of the box, so the player's line can only come from its child's trigger. Box
// hears Reach alone, because the contact is with that collider and not with the player, and Reach
// never reports the player it belongs to.
TEST_F(PhysicsTest, ABodyIsNotReportedToItsOwnZonesButItsObjectHearsOfItsChildren) {
    GameObject* player = Crate("Player", Vec3(0.0f));
    GameObject* reach = world.CreateObject("Reach", player);
    reach->AddComponent<SphereCollider>()->isTrigger = true;
    reach->GetComponent<SphereCollider>()->radius = 2.0f;
    Listen(reach);
    Crate("Box", Vec3(2.0f, 0.0f, 0.0f));
    Step();
    // The Body's object hears what its child's trigger meets; the player's own ball meets nothing.
    EXPECT_EQ(Take(), (Log{"Reach enter Box", "Player enter Box", "Box enter Reach"}));
}

TEST_F(PhysicsTest, ScaleAndRotationShapeTheOverlap) {
    struct Case {
        const char* what;
        Vec3 scale;
        Vec3 euler;
        Vec3 ballAt;
        bool overlaps;
    };
    // The box's half size is 1 and the ball's radius 0.5. Turned by 45 degrees, the box's AABB
    // reaches 1.41 along x and z, so the ball at (1.8, 0, 1.0) is 0.39 away and overlaps, though
    // it would miss the turned box itself. At the corner the distance counts: offsets of 0.4 and
    // 0.4 give 0.57, a miss, while 0.3 and 0.3 give 0.42, a hit.
    const std::vector<Case> cases = {
        {"unit box, ball beside", Vec3(1.0f), Vec3(0.0f), Vec3(1.6f, 0, 0), false},
        {"box scaled up reaches it", Vec3(2.0f, 1, 1), Vec3(0.0f), Vec3(1.6f, 0, 0), true},
        {"rotated box grows to its AABB", Vec3(1.0f), Vec3(0, 45, 0), Vec3(1.8f, 0, 1.0f), true},
        {"ball off the box's corner", Vec3(1.0f), Vec3(0.0f), Vec3(1.4f, 1.4f, 0), false},
        {"ball on the box's corner", Vec3(1.0f), Vec3(0.0f), Vec3(1.3f, 1.3f, 0), true},
    };
    GameObject* zone = Zone("Zone", Vec3(0.0f));
    GameObject* ball = Crate("Ball", Vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zone->transform().SetLocalScale(c.scale);
        zone->transform().SetRotation(QuatFromEulerDegrees(c.euler));
        ball->transform().SetPosition(c.ballAt);
        // Asks the colliders directly, with no step in between, so the answer must follow the
        // transforms just set.
        EXPECT_EQ(zone->GetComponent<Collider>()->Overlaps(*ball->GetComponent<Collider>()),
                  c.overlaps);
    }
}

TEST_F(PhysicsTest, AnInactiveOrDisabledBodyLeavesAtTheNextStepAndComesBack) {
    struct Case {
        const char* what;
        std::function<void(GameObject*, bool on)> toggle;
        Log leaving;  // an inactive object's components hear nothing
    };
    const std::vector<Case> cases = {
        {"object deactivated",
         [](GameObject* o, bool on) { o->SetActive(on); },
         {"Dock exit Crate"}},
        {"collider disabled",
         [](GameObject* o, bool on) { o->GetComponent<Collider>()->SetEnabled(on); },
         {"Dock exit Crate", "Crate exit Dock"}},
    };
    Zone("Dock", Vec3(0.0f));
    GameObject* crate = Crate("Crate", Vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the crate into contact before it is toggled: the first row enters here, while the
        // second is already inside from the end of the first and only stays. Either way the
        // reports are dropped.
        Step();
        Take();
        c.toggle(crate, false);
        Step();
        EXPECT_EQ(Take(), c.leaving);
        Step();
        EXPECT_EQ(Take(), Log{});
        c.toggle(crate, true);
        Step();
        EXPECT_EQ(Take(), (Log{"Dock enter Crate", "Crate enter Dock"}));
    }
}

// Destroyed between steps, a side leaves at the destruction point, once, while its object can still
// be read.
TEST_F(PhysicsTest, ADestroyedSideLeavesAtTheDestructionPointStillReadable) {
    GameObject* dock = Zone("Dock", Vec3(0.0f));
    GameObject* crate = Crate("Crate", Vec3(0.0f));
    crate->AddComponent<Label>()->text = "fragile";
    std::string seen;
    // Reads a Label from whatever leaves the dock, so only an object that carries one may leave
    // while this component is listening. The crate has one; the Box made later has none, and there
    // it is the dock that goes.
    struct Reader : Component {
        std::string* seen = nullptr;
        void OnTriggerExit(Collider& other) override {
            *seen =
                other.gameObject().name() + ":" + other.gameObject().GetComponent<Label>()->text;
        }
    };
    dock->AddComponent<Reader>()->seen = &seen;
    Step();
    Take();

    // Destroy only marks the crate; the exit is reported during FlushDestroyed, without a step.
    // The dock alone logs it, as the destroyed side hears nothing.
    world.Destroy(crate);
    world.FlushDestroyed();
    EXPECT_EQ(Take(), Log{"Dock exit Crate"});
    EXPECT_EQ(seen, "Crate:fragile");
    EXPECT_EQ(world.physics().contactCount(), 0u);
    Step();
    EXPECT_EQ(Take(), Log{});

    // The other way round: the zone goes and the body hears it.
    Crate("Box", Vec3(0.0f));
    Step();
    Take();
    world.Destroy(dock);
    world.FlushDestroyed();
    EXPECT_EQ(Take(), Log{"Box exit Dock"});
}

TEST_F(PhysicsTest, ABodyDestroyedByAZoneInTheSameStepIsSafeForTheOtherZones) {
    struct Case {
        const char* what;
        bool flushAtOnce;
        Log expected;
    };
    // In both rows the crate logs nothing, since it is already marked destroyed when its turn to
    // hear the enter comes. Without the flush it stays readable through the step, so the sensor
    // still gets an enter and later the matching exit. With the flush, the exit goes at once to
    // the shredder, the only side that had heard an enter.
    const std::vector<Case> cases = {
        {"freed at the destruction point",
         false,
         {"Shredder enter Crate", "Sensor enter Crate", "Shredder exit Crate",
          "Sensor exit Crate"}},
        // Gone before the sensor heard it enter: the sensor hears nothing at all.
        {"freed inside the callback", true, {"Shredder enter Crate", "Shredder exit Crate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.DestroyAll();
        GameObject* shredder = Zone("Shredder", Vec3(0.0f));
        Zone("Sensor", Vec3(0.0f));
        Crate("Crate", Vec3(0.0f));
        shredder->GetComponent<Recorder>()->onEnter = [&](Collider& other) {
            world.Destroy(&other.gameObject());
            if (c.flushAtOnce)
                world.FlushDestroyed();
        };
        Take();
        Step();
        EXPECT_EQ(Take(), c.expected);
        EXPECT_EQ(world.physics().contactCount(), 0u);
        Step();
        EXPECT_EQ(Take(), Log{});
    }
}

// Freed in the middle of a step's reports: every side that heard an enter still hears a leave,
// and no side hears a leave without an enter.
TEST_F(PhysicsTest, ColliderFreedMidReportLeavesNoHalfReports) {
    GameObject* mine = Zone("Mine", Vec3(0.0f));
    Zone("Sensor", Vec3(0.0f));
    Crate("Crate", Vec3(0.0f));
    // This destroys the Recorder that holds the action while the action runs. It works because
    // Recorder moves the function out of its field before calling it, so the closure lives until
    // the call returns.
    mine->GetComponent<Recorder>()->onEnter = [&](Collider&) {
        world.Destroy(mine);  // a one-shot zone: gone before the crate heard of it
        world.FlushDestroyed();
    };
    Step();
    // The crate never heard of the mine, so there is no "Crate exit Mine" either.
    EXPECT_EQ(Take(), (Log{"Mine enter Crate", "Sensor enter Crate", "Crate enter Sensor"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Sensor stay Crate", "Crate stay Sensor"}));

    GameObject* crate = world.Find("Crate");
    world.Find("Sensor")->GetComponent<Recorder>()->onExit = [&](Collider& other) {
        world.Destroy(&other.gameObject());
        world.FlushDestroyed();
    };
    Zone("Later", Vec3(0.0f));
    Step();
    Take();
    crate->transform().SetPosition(Vec3(50.0f));  // leaves both zones in one step
    Step();
    // Sensor's action frees the crate between the two exits. Later had heard an enter and must
    // still get its exit, while the crate, now destroyed, logs neither of its own.
    EXPECT_EQ(Take(), (Log{"Sensor exit Crate", "Later exit Crate"}));
}

// Reach's action frees the box before the report is passed on to the player above it. Reach gets
// its exit during the flush; the player, having heard no enter, must hear no exit.
TEST_F(PhysicsTest, ABodyAboveATriggerThatFreesWhatItMeetsHearsNothingOfIt) {
    GameObject* player = Crate("Player", Vec3(0.0f));
    GameObject* reach = world.CreateObject("Reach", player);
    auto* sphere = reach->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 2.0f;
    Listen(reach)->onEnter = [&](Collider& other) {
        world.Destroy(&other.gameObject());
        world.FlushDestroyed();
    };
    Crate("Box", Vec3(1.0f, 0.0f, 0.0f));
    Step();
    // The player's object is told after the trigger's own: the box is gone by then.
    EXPECT_EQ(Take(), (Log{"Reach enter Box", "Reach exit Box"}));
}

TEST_F(PhysicsTest, CollidersCreatedInACallbackJoinAtTheNextStep) {
    GameObject* dock = Zone("Dock", Vec3(0.0f));
    Crate("Crate", Vec3(0.0f));
    dock->GetComponent<Recorder>()->onEnter = [&](Collider&) {
        // Enough new colliders to move the physics' own tables in memory.
        for (int i = 0; i < 100; ++i)
            Zone("Spawned" + std::to_string(i), Vec3(0.0f));
    };
    Step();
    EXPECT_EQ(Take(), (Log{"Dock enter Crate", "Crate enter Dock"}));
    Step();
    const Log next = Take();
    EXPECT_EQ(std::count(next.begin(), next.end(), "Crate enter Spawned99"), 1);
    EXPECT_EQ(std::count(next.begin(), next.end(), "Dock stay Crate"), 1);
    // The dock and the 100 spawned zones each touch the crate, giving 101. The zones also overlap
    // one another, but without a Body those pairs do not count.
    EXPECT_EQ(world.physics().contactCount(), 101u);
}

TEST_F(PhysicsTest, TheGridFindsContactsWhateverTheCellSize) {
    for (const float cell : {0.25f, 1.0f, 4.0f, 1000.0f}) {
        SCOPED_TRACE(cell);
        world.DestroyAll();
        world.physics().SetCellSize(cell);
        // A long belt zone over many cells, a huge hall zone, and crates along the belt.
        Zone("Belt", Vec3(0.0f), Vec3(40.0f, 1.0f, 1.0f));
        Zone("Hall", Vec3(0.0f), Vec3(500.0f));
        for (int i = -3; i <= 3; ++i)
            Crate(Cat("C", std::to_string(i)), Vec3(i * 6.0f, 0.0f, 0.0f));
        Crate("Far", Vec3(0.0f, 0.0f, 300.0f));
        Step();
        // The crates stand at x from -18 to 18, inside the belt's half length of 20 and the hall's
        // of 250, so each of the seven touches both. Far, at z = 300, lies outside the hall and
        // adds nothing.
        EXPECT_EQ(world.physics().contactCount(), 7u + 7u);
    }
}

#if defined(GF_CAN_COUNT_ALLOCATIONS)
using gf::test::AllocationsIn;
#endif

// Counts reports without allocating, unlike the recorder.
struct Tally : Component {
    int reports = 0;
    void OnTriggerEnter(Collider&) override { ++reports; }
    void OnTriggerStay(Collider&) override { ++reports; }
    void OnTriggerExit(Collider&) override { ++reports; }
};

TEST_F(PhysicsTest, StepsOfMovingBodiesAllocateNothingOnceWarm) {
#if defined(GF_CAN_COUNT_ALLOCATIONS)
    // Proves that the counter sees a plain heap allocation; otherwise the zero expected below
    // would mean nothing.
    ASSERT_GT(AllocationsIn([] { delete new std::string(100, 'x'); }), 0);
    std::vector<GameObject*> crates;
    for (int i = 0; i < 40; ++i) {
        GameObject* zone = world.CreateObject("Zone");
        zone->transform().SetPosition(Vec3(i * 3.0f, 0.0f, 0.0f));
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        zone->AddComponent<Tally>();
        GameObject* crate = world.CreateObject("Crate");
        crate->AddComponent<Body>();
        crate->AddComponent<SphereCollider>();
        crate->AddComponent<Tally>();
        crates.push_back(crate);
    }
    // The crates sway across the zones and back, the same way every 20 steps.
    auto sway = [&](int step) {
        // One full sine wave over 20 steps with a swing of 4, more than the spacing of 3 between
        // zones. At step 5 the offset is 4, which puts each crate 1 past the next zone's centre,
        // so contacts keep starting and ending.
        const float offset = 4.0f * std::sin(6.2831853f * float(step % 20) / 20.0f);
        for (std::size_t i = 0; i < crates.size(); ++i)
            crates[i]->transform().SetPosition(Vec3(float(i) * 3.0f + offset, 0.0f, 0.0f));
        // Steps the physics alone instead of the whole world, so allocations made elsewhere in a
        // frame are not counted.
        world.physics().Step();
    };
    // The first lap goes through every position the measured lap will repeat, which lets the
    // physics' storage grow to the size it needs beforehand.
    for (int step = 0; step < 20; ++step)
        sway(step);
    const int reportsBefore = crates[0]->GetComponent<Tally>()->reports;
    EXPECT_EQ(AllocationsIn([&] {
                  for (int step = 20; step < 40; ++step)
                      sway(step);
              }),
              0);
    // Guards against an empty pass: the measured lap must have delivered reports, not merely moved
    // crates that touch nothing.
    EXPECT_GT(crates[0]->GetComponent<Tally>()->reports, reportsBefore);
#else
    GTEST_SKIP() << "allocations are counted through the AddressSanitizer allocator";
#endif
}

TEST(PhysicsComponentsTest, LevelFilesNameThemAndTheirFields) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    // Names are compared as whole lists, so adding, renaming or reordering a registered field
    // fails here until the table is updated to match.
    const std::vector<Case> cases = {
        {"BoxCollider", {"isTrigger", "layer", "center", "size"}},
        {"SphereCollider", {"isTrigger", "layer", "center", "radius"}},
        {"Body", {}},
        {"Camera", {"fieldOfView", "fitAspect", "nearClip", "farClip", "isMain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ComponentRegistry::Type* type = ComponentRegistry::Instance().Find(c.type);
        // Stops the test on an unregistered type, because the loop below reads through the
        // pointer.
        ASSERT_NE(type, nullptr);
        std::vector<std::string> names;
        for (const FieldInfo& f : type->fields)
            names.push_back(f.name);
        EXPECT_EQ(names, c.fields);
    }
}

}  // namespace
}  // namespace platform::physics_test
