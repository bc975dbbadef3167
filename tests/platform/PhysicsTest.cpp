/*
 * Steps a small world by hand and checks what its physics reports: trigger contacts, ray and box
 * casts, and presses on colliders. Zone and Crate build objects whose Recorder writes each
 * callback into one shared log. A test moves, switches or destroys objects, calls Step and
 * compares the lines that Take returns, so the order of reports is tested along with their
 * content. The grid that finds overlaps is also checked alone against a plain search, and
 * PressTest adds a camera and a button for pointer input.
 */
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Body.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/SpatialGrid.h"
#include "platform/SphereCollider.h"
#include "platform/World.h"

namespace platform {
namespace {

using Log = std::vector<std::string>;

// Writes "<its object> <what> <the other object>" for every trigger report and press it hears, and
// can run an action once when it enters or leaves.
struct Recorder : Component {
    // Listen sets this right after adding the component. Write uses it without a check, so it must
    // be set before the first report.
    Log* log = nullptr;
    std::function<void(Collider& other)> onEnter;
    std::function<void(Collider& other)> onExit;

    void OnTriggerEnter(Collider& other) override {
        Write("enter", other);
        // The action is moved out of the member before it runs. That makes it run once, and it
        // keeps the callable alive even if the action destroys this very recorder, as the one-shot
        // zone below does. Nothing may touch the recorder after the call.
        if (onEnter) std::exchange(onEnter, nullptr)(other);
    }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override {
        // Written before the action, which may destroy the other object; its name has to be read
        // while it still exists.
        Write("exit", other);
        if (onExit) std::exchange(onExit, nullptr)(other);
    }
    void OnPress() override { log->push_back(gameObject().name() + " pressed"); }
    void Write(const char* what, Collider& other) {
        log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

// Something a callback can read from the other object.
struct Label : Component {
    std::string text;
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    Log log;

    // All recorders write to the same log, so its lines show the order of callbacks across
    // objects.
    Recorder* Listen(GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // A static trigger box.
    GameObject* Zone(const std::string& name, Vec3 position, Vec3 size = Vec3(2.0f)) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        // Without a Body the zone counts as static; two such zones make no contact with each
        // other.
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        Listen(o);
        return o;
    }
    // A moving solid ball of radius 0.5.
    GameObject* Crate(const std::string& name, Vec3 position) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        // The Body is what lets this object make contacts with static zones; a collider alone
        // would not.
        o->AddComponent<Body>();
        o->AddComponent<SphereCollider>();
        Listen(o);
        return o;
    }
    // One call is one physics step: a lasting contact writes one "stay" per side for each call.
    void Step() { world.Step(0.02f); }
    // Empties the log as it returns it, so each check sees just the lines written since the one
    // before.
    Log Take() { return std::exchange(log, {}); }
};

TEST_F(PhysicsTest, ABodyEntersStaysEachStepAndLeavesAZone) {
    Zone("Dock", Vec3(0.0f));
    GameObject* crate = Crate("Crate", Vec3(5.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Take(), Log{});

    // The zone's half size is 1 and the ball's radius 0.5, so they touch up to x = 1.5. At 1.2
    // they overlap; at 1.6, further down, the ball has left.
    crate->transform().SetPosition(Vec3(1.2f, 0.0f, 0.0f));  // the ball reaches into the box
    Step();
    EXPECT_EQ(Take(), (Log{"Dock enter Crate", "Crate enter Dock"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Dock stay Crate", "Crate stay Dock"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Dock stay Crate", "Crate stay Dock"}));
    // Both sides are told, but the pair counts as a single contact.
    EXPECT_EQ(world.physics().contactCount(), 1u);

    crate->transform().SetPosition(Vec3(1.6f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Take(), (Log{"Dock exit Crate", "Crate exit Dock"}));
    Step();
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(world.physics().contactCount(), 0u);
}

TEST_F(PhysicsTest, LeavingOneZoneIsReportedBeforeEnteringTheNext) {
    Zone("A", Vec3(0.0f));
    Zone("B", Vec3(10.0f, 0.0f, 0.0f));
    GameObject* crate = Crate("Crate", Vec3(0.0f));
    Step();
    Take();
    // The crate jumps from one zone to the other between two steps, so the leave and the enter
    // fall into the same step and their order can be seen.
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
    // A contact needs at least one trigger and at least one Body in the pair. Both objects sit at
    // the origin and overlap in each case, so these two properties alone decide. Two moving
    // triggers meet both conditions twice over and must still be reported once.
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
            if (side.body) o->AddComponent<Body>();
            o->AddComponent<SphereCollider>()->isTrigger = side.trigger;
            Listen(o);
        }
        // Drops anything written while the objects of the case before were being destroyed.
        Take();
        Step();
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(PhysicsTest, ABodyIsNotReportedToItsOwnZonesButItsObjectHearsOfItsChildren) {
    GameObject* player = Crate("Player", Vec3(0.0f));
    // The child has no Body of its own; its collider counts as part of the player's body.
    GameObject* reach = world.CreateObject("Reach", player);
    reach->AddComponent<SphereCollider>()->isTrigger = true;
    reach->GetComponent<SphereCollider>()->radius = 2.0f;
    Listen(reach);
    // The reach of 2 plus the box's radius of 0.5 exceeds the distance of 2, so these two meet.
    // The player's own ball reaches just 0.5 + 0.5 = 1 and does not.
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
    // The zone is 2 wide, so its side is at 1. The ball at 1.6 is 0.6 away and misses, until
    // scaling moves the side to 2. Turned by 45°, the surrounding box reaches 1.41, and the ball
    // at 1.8 is within 0.39 of it, though the turned box itself is further off. At a corner the
    // distance is diagonal: 1.4 gives 0.57 and misses, 1.3 gives 0.42 and hits.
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
        // Asked directly with no step in between, so Overlaps must work from the transforms as
        // they are now.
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
    // The cases differ in who still listens. Switching off the whole object silences the crate's
    // recorder too, so the dock alone reports. With just the collider off, the crate's recorder
    // stays active and hears the exit.
    const std::vector<Case> cases = {
        {"object deactivated", [](GameObject* o, bool on) { o->SetActive(on); },
         {"Dock exit Crate"}},
        {"collider disabled",
         [](GameObject* o, bool on) { o->GetComponent<Collider>()->SetEnabled(on); },
         {"Dock exit Crate", "Crate exit Dock"}},
    };
    Zone("Dock", Vec3(0.0f));
    GameObject* crate = Crate("Crate", Vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step();
        // Each round starts from an existing contact. The step writes an enter in the first case
        // and a stay in the second, which does not matter here.
        Take();
        c.toggle(crate, false);
        Step();
        EXPECT_EQ(Take(), c.leaving);
        // The leave must be reported once and not again while the crate stays off.
        Step();
        EXPECT_EQ(Take(), Log{});
        c.toggle(crate, true);
        Step();
        // Coming back starts a new contact, so the report is an enter and not a stay.
        EXPECT_EQ(Take(), (Log{"Dock enter Crate", "Crate enter Dock"}));
    }
}

// Destroyed from outside the physics step (here: before the destruction point), the contact ends
// there, once, while the destroyed object can still be read.
TEST_F(PhysicsTest, ADestroyedSideLeavesAtTheDestructionPointStillReadable) {
    GameObject* dock = Zone("Dock", Vec3(0.0f));
    GameObject* crate = Crate("Crate", Vec3(0.0f));
    crate->AddComponent<Label>()->text = "fragile";
    std::string seen;
    // Reads both the name and another component of the leaving object, which works only if the
    // exit arrives before that object is torn down.
    struct Reader : Component {
        std::string* seen = nullptr;
        void OnTriggerExit(Collider& other) override {
            *seen = other.gameObject().name() + ":" + other.gameObject().GetComponent<Label>()->text;
        }
    };
    dock->AddComponent<Reader>()->seen = &seen;
    Step();
    Take();

    world.Destroy(crate);
    // No step has run since Destroy, so the exit must come from this call. The crate itself hears
    // nothing, as it is the one going.
    world.FlushDestroyed();
    EXPECT_EQ(Take(), Log{"Dock exit Crate"});
    EXPECT_EQ(seen, "Crate:fragile");
    EXPECT_EQ(world.physics().contactCount(), 0u);
    // The contact ended with the flush; the next step must not report the leave a second time.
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
    // The crate dies inside the first zone's callback while the second zone still has its own
    // report to come. Both timings are run: freed at once, or marked now and freed later in the
    // step.
    for (const bool flushAtOnce : {false, true}) {
        SCOPED_TRACE(flushAtOnce ? "freed inside the callback" : "freed at the destruction point");
        world.DestroyAll();
        GameObject* shredder = Zone("Shredder", Vec3(0.0f));
        Zone("Sensor", Vec3(0.0f));
        Crate("Crate", Vec3(0.0f));
        shredder->GetComponent<Recorder>()->onEnter = [&](Collider& other) {
            world.Destroy(&other.gameObject());
            if (flushAtOnce) world.FlushDestroyed();
        };
        Take();
        Step();
        if (flushAtOnce) {
            // Gone before the sensor heard it enter: the sensor hears nothing at all.
            EXPECT_EQ(Take(), (Log{"Shredder enter Crate", "Shredder exit Crate"}));
        } else {
            // The crate still exists when the sensor's turn comes, so both zones hear it enter,
            // and both hear it leave when it is freed within the same Step. The crate writes
            // nothing, being already marked for destruction.
            EXPECT_EQ(Take(), (Log{"Shredder enter Crate", "Sensor enter Crate",
                                   "Shredder exit Crate", "Sensor exit Crate"}));
        }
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
    mine->GetComponent<Recorder>()->onEnter = [&](Collider&) {
        world.Destroy(mine);  // a one-shot zone: gone before the crate heard of it
        world.FlushDestroyed();
    };
    Step();
    // The mine has heard an enter but is gone itself, so no exit is written for it. The crate had
    // not yet heard of the mine and must not hear of it now. The sensor's contact with the crate
    // goes on undisturbed.
    EXPECT_EQ(Take(), (Log{"Mine enter Crate", "Sensor enter Crate", "Crate enter Sensor"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Sensor stay Crate", "Crate stay Sensor"}));

    GameObject* crate = world.Find("Crate");
    // Now the other side is freed during exit reports: the sensor destroys the crate while its
    // leave from the second zone is still to be told.
    world.Find("Sensor")->GetComponent<Recorder>()->onExit = [&](Collider& other) {
        world.Destroy(&other.gameObject());
        world.FlushDestroyed();
    };
    Zone("Later", Vec3(0.0f));
    // Lets the new zone make contact first, so that there are two contacts to end at once.
    Step();
    Take();
    crate->transform().SetPosition(Vec3(50.0f));  // leaves both zones in one step
    Step();
    // The later zone hears its exit exactly once, whether from the flush or the step. The crate is
    // freed before its own turn and writes nothing.
    EXPECT_EQ(Take(), (Log{"Sensor exit Crate", "Later exit Crate"}));
}

TEST_F(PhysicsTest, CollidersCreatedInACallbackJoinAtTheNextStep) {
    GameObject* dock = Zone("Dock", Vec3(0.0f));
    Crate("Crate", Vec3(0.0f));
    dock->GetComponent<Recorder>()->onEnter = [&](Collider&) {
        // Enough new colliders to move the physics' own tables in memory.
        for (int i = 0; i < 100; ++i) Zone("Spawned" + std::to_string(i), Vec3(0.0f));
    };
    Step();
    // The new zones overlap the crate but are not reported in the step that created them.
    EXPECT_EQ(Take(), (Log{"Dock enter Crate", "Crate enter Dock"}));
    Step();
    const Log next = Take();
    // The last zone created is checked by name, and the contact that caused all this must have
    // survived as a normal stay.
    EXPECT_EQ(std::count(next.begin(), next.end(), "Crate enter Spawned99"), 1);
    EXPECT_EQ(std::count(next.begin(), next.end(), "Dock stay Crate"), 1);
    // The dock and the 100 new zones each touch the crate. The zones overlap one another too, but
    // as static triggers they add nothing.
    EXPECT_EQ(world.physics().contactCount(), 101u);
}

TEST_F(PhysicsTest, TheGridFindsContactsWhateverTheCellSize) {
    // The cell size may change the speed but not the result. At 0.25 the belt spans 160 cells
    // along its length; at 1000 a single cell is larger than the whole scene.
    for (const float cell : {0.25f, 1.0f, 4.0f, 1000.0f}) {
        SCOPED_TRACE(cell);
        world.DestroyAll();
        world.physics().SetCellSize(cell);
        // A long belt zone over many cells, a huge hall zone, and crates along the belt.
        Zone("Belt", Vec3(0.0f), Vec3(40.0f, 1.0f, 1.0f));
        Zone("Hall", Vec3(0.0f), Vec3(500.0f));
        // The seven crates sit between x = -18 and 18, inside the belt, which ends at 20, and
        // inside the hall, which ends at 250. The far one at z = 300 is outside both, hence 7 + 7
        // contacts.
        for (int i = -3; i <= 3; ++i) Crate("C" + std::to_string(i), Vec3(i * 6.0f, 0.0f, 0.0f));
        Crate("Far", Vec3(0.0f, 0.0f, 300.0f));
        Step();
        EXPECT_EQ(world.physics().contactCount(), 7u + 7u);
    }
}

TEST_F(PhysicsTest, CastsFindTheNearestColliderOnTheMaskedLayers) {
    auto box = [&](const char* name, Vec3 at, int layer, bool trigger) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->layer = layer;
        c->isTrigger = trigger;
    };
    box("Wall", Vec3(0, 0, 5), 0, false);
    box("Shelf", Vec3(0, 0, 10), 3, false);
    box("Beam", Vec3(0, 0, 15), 4, true);
    box("Post", Vec3(0.8f, 0, 3), 3, false);  // beside the ray, in the way of a wide box
    GameObject* ball = world.CreateObject("Ball");
    ball->transform().SetPosition(Vec3(0, 0, 20));
    ball->AddComponent<SphereCollider>()->layer = 5;

    struct Case {
        const char* what;
        bool box;
        // Bit n stands for layer n, so 1u << 3 looks at layer 3 alone and ~0u at all layers.
        std::uint32_t mask;
        bool triggers;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    // Distances run to the near face, half a metre before each centre: the wall at 5 is hit at
    // 4.5. A cast box has a half size of 0.5 as well, so its centre stops at 4. The post's side is
    // at x = 0.3, which a ray along x = 0 passes but the wide box hits, at 3 - 0.5 - 0.5 = 2. That
    // is also why the ray on layer 3 gets the shelf behind it.
    const std::vector<Case> cases = {
        {"ray, every layer", false, ~0u, true, "Wall", 4.5f},
        {"ray, layer 3", false, 1u << 3, true, "Shelf", 9.5f},
        {"ray, layer 5 reaches the sphere", false, 1u << 5, true, "Ball", 19.5f},
        {"ray, layer 4 with triggers", false, 1u << 4, true, "Beam", 14.5f},
        {"ray, layer 4 without triggers", false, 1u << 4, false, nullptr, 0.0f},
        {"ray, an empty layer", false, 1u << 7, true, nullptr, 0.0f},
        {"box, every layer", true, ~0u, false, "Post", 2.0f},
        {"box, layer 0", true, 1u << 0, false, "Wall", 4.0f},
        {"box, layer 5", true, 1u << 5, false, "Ball", 19.0f},
        {"box, layer 4 without triggers", true, 1u << 4, false, nullptr, 0.0f},
        {"box, layer 4 with triggers", true, 1u << 4, true, "Beam", 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 forward(0, 0, 1);
        const std::optional<RaycastHit> hit =
            c.box ? world.physics().BoxCast(Vec3(0.0f), Vec3(0.5f), forward, 100.0f, c.mask,
                                            c.triggers)
                  : world.physics().Raycast(Vec3(0.0f), forward, 100.0f, c.mask, c.triggers);
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
}

TEST_F(PhysicsTest, RaysMissWhatIsBehindOutOfReachInactiveOrAroundTheirOrigin) {
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition(Vec3(0, 0, 5));
    wall->AddComponent<BoxCollider>();
    Physics& physics = world.physics();

    // The direction has length 3, but the hit point must still lie on the wall's face at 4.5.
    const std::optional<RaycastHit> hit = physics.Raycast(Vec3(0.0f), Vec3(0, 0, 3), 10.0f);
    ASSERT_TRUE(hit.has_value());  // any length of direction will do
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-5f);

    // The box covers x from 0.1 to 1.1 and the wall ends at 0.5, so they meet although the centre
    // line at 0.6 passes by. The reported point is therefore on the wall's edge and not on that
    // line.
    const std::optional<RaycastHit> swept =
        physics.BoxCast(Vec3(0.6f, 0, 0), Vec3(0.5f), Vec3(0, 0, 1), 10.0f);
    ASSERT_TRUE(swept.has_value());  // grazing the wall's edge; the point is on the wall
    EXPECT_NEAR(swept->distance, 4.0f, 1e-5f);
    EXPECT_NEAR(swept->point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(swept->point.z, 4.5f, 1e-5f);

    const Vec3 ahead(0, 0, 1);
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), Vec3(0, 0, -1), 100.0f).has_value());  // behind
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), ahead, 4.4f).has_value());  // out of reach
    EXPECT_FALSE(physics.Raycast(Vec3(0, 0, 5), ahead, 100.0f).has_value());  // from inside
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), Vec3(0.0f), 100.0f).has_value());  // no direction
    // The box's front starts at 4.7, already past the wall's face at 4.5. An overlap at the start
    // is not a hit, just as for a ray from inside.
    EXPECT_FALSE(physics.BoxCast(Vec3(0, 0, 4.2f), Vec3(0.5f), ahead, 100.0f).has_value());
    wall->SetActive(false);
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), ahead, 100.0f).has_value());
}

// The grid against the obvious answer, for boxes and queries from much smaller than a cell to far
// larger than the whole set.
TEST(SpatialGridTest, ReportsEveryOverlappingBoxExactlyOnce) {
    std::vector<Aabb> boxes;
    // Multiplying and taking remainders scatters the boxes in the same way on each run, so a
    // failure can be repeated.
    for (int i = 0; i < 200; ++i) {
        const Vec3 at((i * 37) % 101 - 50.0f, (i * 11) % 7 - 3.0f, (i * 53) % 89 - 44.0f);
        const float size = 0.1f + float((i * 29) % 40);  // up to 40 m: some go oversized
        boxes.push_back(Aabb{at, at + Vec3(size, 0.5f * size, 0.1f * size)});
    }
    for (const float cell : {0.5f, 4.0f, 64.0f}) {
        SpatialGrid grid;
        grid.SetCellSize(cell);
        grid.Build(boxes);
        // Size 0 is a single point; 300 is wider than the whole set of boxes.
        for (const float size : {0.0f, 0.7f, 9.0f, 300.0f}) {
            for (int q = 0; q < 25; ++q) {
                const Vec3 at((q * 17) % 100 - 50.0f, (q % 5) - 2.0f, (q * 41) % 90 - 45.0f);
                const Aabb query{at, at + Vec3(size)};
                std::vector<std::uint32_t> found;
                grid.Query(query, [&](std::uint32_t i) { found.push_back(i); });
                // The grid may report in any order, so the result is sorted before comparing.
                // Duplicates are kept on purpose: a box reported twice makes the lists differ.
                std::sort(found.begin(), found.end());
                std::vector<std::uint32_t> expected;
                // The plain search tests each box in turn and yields ascending indices, ready to
                // compare.
                for (std::uint32_t i = 0; i < boxes.size(); ++i) {
                    if (boxes[i].Overlaps(query)) expected.push_back(i);
                }
                ASSERT_EQ(found, expected) << "cell " << cell << ", query " << q << " of " << size;
            }
        }
    }
}

class PressTest : public PhysicsTest {
protected:
    void SetUp() override {
        world.SetScreenSize(Vec2(800.0f, 600.0f));
        GameObject* eye = world.CreateObject("Eye");
        // The camera looks along +z from ten metres back, so the button at the origin appears in
        // the middle of the 800 by 600 screen, at centre. The point called corner sees past it.
        eye->transform().SetPosition(Vec3(0, 0, -10));
        eye->AddComponent<Camera>();
        button = world.CreateObject("Button");
        button->AddComponent<BoxCollider>();
        Listen(button);
    }
    // Gives the press and the release a step each, so they arrive in different frames.
    void Press(Vec2 down, Vec2 up) {
        world.input().PointerDown(down);
        Step();
        world.input().PointerUp(up);
        Step();
    }
    GameObject* button = nullptr;
    const Vec2 centre{400.0f, 300.0f};
    const Vec2 corner{5.0f, 5.0f};
};

TEST_F(PressTest, APressThatBeginsAndEndsOnTheColliderPressesIt) {
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{"Button pressed"});
    // Leaving the button before the release, or arriving on it with the pointer already down, must
    // not count.
    Press(centre, corner);
    EXPECT_EQ(Take(), Log{});
    Press(corner, centre);
    EXPECT_EQ(Take(), Log{});

    // Down and up within one frame.
    world.input().PointerDown(centre);
    // Both events arrive before a single step, and a quick tap like this must not be lost.
    world.input().PointerUp(centre);
    Step();
    EXPECT_EQ(Take(), Log{"Button pressed"});
}

TEST_F(PressTest, NothingIsPressedWithoutACameraOrAnActiveCollider) {
    button->GetComponent<Collider>()->SetEnabled(false);
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{});
    // Switched on again so that, in the second half, the missing camera is the one thing that can
    // stop the press.
    button->GetComponent<Collider>()->SetEnabled(true);
    world.Find("Eye")->SetActive(false);
    // An inactive camera is not offered as the main one, so there is nothing to turn the screen
    // point into a ray.
    EXPECT_EQ(world.mainCamera(), nullptr);
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace platform
