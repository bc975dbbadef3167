// Physics keeps what it learned of each collider from one step to the next; whatever changes in
// between, the next step reports what it would have found looking at everything afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace platform::physics_test {
namespace {

class PhysicsChangesTest : public PhysicsFixture {
  protected:
    // An object without a collider, heard from when it is a Body above colliders.
    GameObject* Holder(const std::string& name, Vec3 position, bool body) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        if (body)
            o->AddComponent<Body>();
        Listen(o);
        return o;
    }
    // A solid ball without a Body, at its parent's origin.
    GameObject* Ball(const std::string& name, GameObject* parent) {
        GameObject* o = world.CreateObject(name, parent);
        o->AddComponent<SphereCollider>();
        Listen(o);
        return o;
    }
    // What the step after `reports` reports: the contacts entered stay, those left are over.
    static Log Following(const Log& reports) {
        Log next;
        for (const std::string& line : reports) {
            if (const std::size_t at = line.find(" enter "); at != std::string::npos)
                next.push_back(line.substr(0, at) + " stay " + line.substr(at + 7));
        }
        return next;
    }
    GameObject* dock = nullptr;
    GameObject* crate = nullptr;
    GameObject* holder = nullptr;
};

// Every change that can outdate what the physics kept of a collider, then undone again: its Body,
// its shape, whether it is a zone, whether it is in play at all.
TEST_F(PhysicsChangesTest, EachChangeBetweenStepsShowsAtTheNextStepAndSoDoesItsUndoing) {
    struct Case {
        const char* what;
        std::function<void()> build;
        std::function<void()> change;
        Log changed;  // the reports of the step after the change
        std::function<void()> undo;
        Log undone;  // those of the step after the undo
    };
    const Log crateEnters{"Dock enter Crate", "Crate enter Dock"};
    const Log crateLeaves{"Dock exit Crate", "Crate exit Dock"};
    const Log ballEnters{"Dock enter Ball", "Ball enter Dock", "Cart enter Dock"};
    // The cart is no longer the ball's Body when the ball leaves, so it is not told.
    const Log ballLeaves{"Dock exit Ball", "Ball exit Dock"};
    auto dockAt = [&](Vec3 at) { dock = Zone("Dock", at); };
    auto dockBox = [&] { return dock->GetComponent<BoxCollider>(); };
    auto crateAt = [&](Vec3 at) { crate = Crate("Crate", at); };
    const std::vector<Case> cases = {
        {"a body moved through the transform of its Body's object",
         [&] {
             dockAt(Vec3(0.0f));
             holder = Holder("Cart", Vec3(10.0f, 0.0f, 0.0f), true);
             crate = Ball("Crate", holder);
         },
         [&] { holder->transform().SetPosition(Vec3(0.0f)); },
         {"Dock enter Crate", "Crate enter Dock", "Cart enter Dock"},
         [&] { holder->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f)); },
         {"Dock exit Crate", "Crate exit Dock", "Cart exit Dock"}},
        {"a zone moved through its parent's transform",
         [&] {
             holder = Holder("Shelf", Vec3(10.0f, 0.0f, 0.0f), false);
             dockAt(Vec3(0.0f));
             dock->SetParent(holder, false);
             crateAt(Vec3(0.0f));
         },
         [&] { holder->transform().SetPosition(Vec3(0.0f)); }, crateEnters,
         [&] { holder->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f)); }, crateLeaves},
        {"a zone grown through its parent's scale",
         [&] {
             holder = Holder("Shelf", Vec3(3.0f, 0.0f, 0.0f), false);
             dockAt(Vec3(0.0f));
             dock->SetParent(holder, false);
             crateAt(Vec3(0.0f));
         },
         [&] { holder->transform().SetLocalScale(Vec3(4.0f)); }, crateEnters,
         [&] { holder->transform().SetLocalScale(Vec3(1.0f)); }, crateLeaves},
        {"a zone moved",
         [&] {
             dockAt(Vec3(10.0f, 0.0f, 0.0f));
             crateAt(Vec3(0.0f));
         },
         [&] { dock->transform().SetPosition(Vec3(0.0f)); }, crateEnters,
         [&] { dock->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f)); }, crateLeaves},
        {"a collider moved under a Body, and away from it",
         [&] {
             dockAt(Vec3(0.0f));
             holder = Holder("Cart", Vec3(5.0f, 0.0f, 0.0f), true);
             Ball("Ball", nullptr);
         },
         [&] { world.Find("Ball")->SetParent(holder); }, ballEnters,
         [&] { holder->child(0).SetParent(nullptr); }, ballLeaves},
        {"a Body added to an ancestor, and destroyed",
         [&] {
             dockAt(Vec3(0.0f));
             holder = Holder("Cart", Vec3(0.0f), false);
             Ball("Ball", holder);
         },
         [&] { holder->AddComponent<Body>(); }, ballEnters,
         [&] {
             world.Destroy(holder->GetComponent<Body>());
             world.FlushDestroyed();
         },
         ballLeaves},
        {"the zone's collider disabled, and enabled",
         [&] {
             dockAt(Vec3(0.0f));
             crateAt(Vec3(0.0f));
         },
         [&] { dockBox()->SetEnabled(false); }, crateLeaves, [&] { dockBox()->SetEnabled(true); },
         crateEnters},
        {"the zone's parent deactivated, and activated",
         [&] {
             holder = Holder("Shelf", Vec3(0.0f), false);
             dockAt(Vec3(0.0f));
             dock->SetParent(holder, false);
             crateAt(Vec3(0.0f));
         },
         // An inactive object's components hear nothing.
         [&] { holder->SetActive(false); },
         {"Crate exit Dock"},
         [&] { holder->SetActive(true); },
         crateEnters},
        {"a zone's box grown, and shrunk",
         [&] {
             dockAt(Vec3(2.5f, 0.0f, 0.0f));
             crateAt(Vec3(0.0f));
         },
         [&] { dockBox()->size = Vec3(5.0f, 2.0f, 2.0f); }, crateEnters,
         [&] { dockBox()->size = Vec3(2.0f); }, crateLeaves},
        {"a zone's centre moved",
         [&] {
             dockAt(Vec3(2.5f, 0.0f, 0.0f));
             crateAt(Vec3(0.0f));
         },
         [&] { dockBox()->center = Vec3(-2.5f, 0.0f, 0.0f); }, crateEnters,
         [&] { dockBox()->center = Vec3(0.0f); }, crateLeaves},
        {"a body's box grown, and shrunk",
         [&] {
             dockAt(Vec3(0.0f));
             crate = Holder("Crate", Vec3(2.5f, 0.0f, 0.0f), true);
             crate->AddComponent<BoxCollider>();
         },
         [&] { crate->GetComponent<BoxCollider>()->size = Vec3(4.0f, 1.0f, 1.0f); }, crateEnters,
         [&] { crate->GetComponent<BoxCollider>()->size = Vec3(1.0f); }, crateLeaves},
        {"a body's ball grown, and shrunk",
         [&] {
             dockAt(Vec3(0.0f));
             crateAt(Vec3(2.0f, 0.0f, 0.0f));
         },
         [&] { crate->GetComponent<SphereCollider>()->radius = 1.5f; }, crateEnters,
         [&] { crate->GetComponent<SphereCollider>()->radius = 0.5f; }, crateLeaves},
        {"a solid made a trigger, and solid again",
         [&] {
             dock = Holder("Dock", Vec3(0.0f), false);
             dock->AddComponent<BoxCollider>();
             crateAt(Vec3(0.0f));
         },
         [&] { dockBox()->isTrigger = true; }, crateEnters, [&] { dockBox()->isTrigger = false; },
         crateLeaves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.DestroyAll();
        c.build();
        Step();
        Step();
        Take();
        c.change();
        Step();
        EXPECT_EQ(Take(), c.changed);
        Step();
        EXPECT_EQ(Take(), Following(c.changed));
        c.undo();
        Step();
        EXPECT_EQ(Take(), c.undone);
        Step();
        EXPECT_EQ(Take(), Following(c.undone));
    }
}

TEST_F(PhysicsChangesTest, ZonesComingAndGoingAmongContactsAreEachReportedOnce) {
    GameObject* a = Zone("A", Vec3(0.0f));
    GameObject* b = Zone("B", Vec3(0.0f));
    Crate("Crate", Vec3(0.0f));
    Step();
    Take();

    Zone("C", Vec3(0.0f));
    Step();
    EXPECT_EQ(Take(), (Log{"C enter Crate", "Crate enter C", "A stay Crate", "Crate stay A",
                           "B stay Crate", "Crate stay B"}));

    // A goes at the destruction point, and D comes in the same box (and A's place) before the
    // next step: the crate leaves the one and enters the other.
    world.Destroy(a);
    world.FlushDestroyed();
    EXPECT_EQ(Take(), Log{"Crate exit A"});
    Zone("D", Vec3(0.0f));
    Step();
    EXPECT_EQ(Take(), (Log{"D enter Crate", "Crate enter D", "B stay Crate", "Crate stay B",
                           "C stay Crate", "Crate stay C"}));

    // B is scheduled for destruction: it leaves at the next step, and not again when it is freed.
    world.Destroy(b);
    Step();
    EXPECT_EQ(Take(), (Log{"Crate exit B", "C stay Crate", "Crate stay C", "D stay Crate",
                           "Crate stay D"}));
    EXPECT_EQ(world.physics().contactCount(), 2u);
}

#if defined(GF_CAN_COUNT_ALLOCATIONS)
using gf::test::AllocationsIn;
#endif

// Counts reports without allocating, unlike the recorder.
struct Count : Component {
    int reports = 0;
    void OnTriggerEnter(Collider&) override { ++reports; }
    void OnTriggerStay(Collider&) override { ++reports; }
    void OnTriggerExit(Collider&) override { ++reports; }
};

TEST_F(PhysicsChangesTest, StepsOfAMovingZoneAmongStillBodiesAllocateNothingOnceWarm) {
#if defined(GF_CAN_COUNT_ALLOCATIONS)
    ASSERT_GT(AllocationsIn([] { delete new std::string(100, 'x'); }), 0);
    // The zone sweeps to and fro along a row of crates, the same way every 20 steps: its box
    // changes at every step, the crates stand still while their contacts come and go.
    GameObject* sweeper = world.CreateObject("Sweeper");
    auto* box = sweeper->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(3.0f);
    auto* count = sweeper->AddComponent<Count>();
    for (int i = 0; i < 20; ++i) {
        GameObject* crate = world.CreateObject("Crate");
        crate->transform().SetPosition(Vec3(i * 2.0f, 0.0f, 0.0f));
        crate->AddComponent<Body>();
        crate->AddComponent<SphereCollider>();
        crate->AddComponent<Count>();
    }
    auto sweep = [&](int step) {
        const float x = 20.0f + 20.0f * std::sin(6.2831853f * float(step % 20) / 20.0f);
        sweeper->transform().SetPosition(Vec3(x, 0.0f, 0.0f));
        world.physics().Step();
    };
    for (int step = 0; step < 20; ++step)
        sweep(step);
    const int reportsBefore = count->reports;
    EXPECT_EQ(AllocationsIn([&] {
                  for (int step = 20; step < 40; ++step)
                      sweep(step);
              }),
              0);
    EXPECT_GT(count->reports, reportsBefore);
#else
    GTEST_SKIP() << "allocations are counted through the AddressSanitizer allocator";
#endif
}

}  // namespace
}  // namespace platform::physics_test
