/*
 * Tests ray and box casts against colliders, and the pointer presses that reach a collider through
 * the camera. The cast tests place colliders at known distances along +z and compare which one is
 * hit and how far away. The press tests feed pointer events to the world's input, step, and read
 * the resulting log with Take, which also empties it, so each check sees just what happened since
 * the last one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"

namespace platform::physics_test {
namespace {

using CastTest = PhysicsFixture;

TEST_F(CastTest, FindsTheNearestColliderOnTheMaskedLayers) {
    auto box = [&](const char* name, Vec3 at, int layer, bool trigger) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->layer = layer;
        c->isTrigger = trigger;
    };
    // The colliders have their default size, one unit across, so each near face is half a unit
    // before the centre.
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
        std::uint32_t mask;
        bool triggers;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    // A ray measures to the near face: 5 - 0.5 = 4.5 for the wall. The swept box has half extents
    // of 0.5 and its front starts at z = 0.5, so its distances are half a unit shorter, 4.0 for
    // the wall. The post spans x from 0.3 to 1.3, so the ray at x = 0 misses it while the box,
    // reaching x = 0.5, meets it first after 2.0.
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
        // Ends the case here, since there is no hit to read and no name to compare.
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
}

TEST_F(CastTest, RaysMissWhatIsBehindOutOfReachInactiveOrAroundTheirOrigin) {
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition(Vec3(0, 0, 5));
    wall->AddComponent<BoxCollider>();
    Physics& physics = world.physics();

    const std::optional<RaycastHit> hit = physics.Raycast(Vec3(0.0f), Vec3(0, 0, 3), 10.0f);
    ASSERT_TRUE(hit.has_value());  // any length of direction will do
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-5f);

    // The swept box spans x from 0.1 to 1.1 and the wall ends at 0.5, so they overlap although the
    // line through the box's centre passes the wall. The reported point is therefore expected at
    // the wall's edge, x = 0.5, not at 0.6.
    const std::optional<RaycastHit> swept =
        physics.BoxCast(Vec3(0.6f, 0, 0), Vec3(0.5f), Vec3(0, 0, 1), 10.0f);
    ASSERT_TRUE(swept.has_value());  // grazing the wall's edge; the point is on the wall
    EXPECT_NEAR(swept->distance, 4.0f, 1e-5f);
    EXPECT_NEAR(swept->point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(swept->point.z, 4.5f, 1e-5f);

    const Vec3 ahead(0, 0, 1);
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), Vec3(0, 0, -1), 100.0f).has_value());  // behind
    // The near face is at 4.5, a tenth beyond the reach of 4.4.
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), ahead, 4.4f).has_value());             // out of reach
    EXPECT_FALSE(physics.Raycast(Vec3(0, 0, 5), ahead, 100.0f).has_value());        // from inside
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), Vec3(0.0f), 100.0f).has_value());      // no direction
    // The box starts out reaching z = 4.7, already inside the wall's face at 4.5, and a collider
    // overlapped at the start is not reported.
    EXPECT_FALSE(physics.BoxCast(Vec3(0, 0, 4.2f), Vec3(0.5f), ahead, 100.0f).has_value());
    wall->SetActive(false);
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), ahead, 100.0f).has_value());
}
// Casts look at the colliders as they are, not as the last step saw them.
TEST_F(CastTest, CastsSeeEveryChangeAtOnceWithoutAStep) {
    GameObject* rack = world.CreateObject("Rack");
    GameObject* wall = world.CreateObject("Wall", rack);
    wall->transform().SetPosition(Vec3(0, 0, 5));
    auto* box = wall->AddComponent<BoxCollider>();
    // Lets physics see the wall once before the changes; no step follows, so anything remembered
    // from this one would show up as a wrong distance.
    Step();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::optional<float> distance;  // of the wall along the ray, if it is hit
    };
    // The changes add up, so the order matters. Moving the rack by 1 takes the wall from z = 3 to
    // 4, giving 3.5; a depth of 3 brings the face to 4 - 1.5 = 2.5; shifting the centre by 2 puts
    // it at 6 - 1.5 = 4.5. Destruction comes last, and the wall must vanish from casts before it
    // is flushed.
    const std::vector<Case> cases = {
        {"as it was built", [] {}, 4.5f},
        {"moved nearer", [&] { wall->transform().SetPosition(Vec3(0, 0, 3)); }, 2.5f},
        {"moved with its parent", [&] { rack->transform().SetPosition(Vec3(0, 0, 1)); }, 3.5f},
        {"grown along the ray", [&] { box->size = Vec3(1, 1, 3); }, 2.5f},
        {"its centre moved", [&] { box->center = Vec3(0, 0, 2); }, 4.5f},
        {"put on a layer out of the mask", [&] { box->layer = 2; }, std::nullopt},
        {"back on its layer", [&] { box->layer = 0; }, 4.5f},
        {"disabled", [&] { box->SetEnabled(false); }, std::nullopt},
        {"enabled", [&] { box->SetEnabled(true); }, 4.5f},
        {"scheduled for destruction", [&] { world.Destroy(wall); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::optional<RaycastHit> hit =
            world.physics().Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, 1u << 0);
        // Has to be an assertion: it guarantees that the expected distance exists whenever there
        // is a hit to compare with it.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-5f);
        }
    }
}

// Sets up a camera at z = -10 and a collider at the origin, so that a press at the middle of the
// 800 x 600 screen lands on the collider and one near the corner misses it.
class PressTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        world.SetScreenSize(Vec2(800.0f, 600.0f));
        GameObject* eye = world.CreateObject("Eye");
        eye->transform().SetPosition(Vec3(0, 0, -10));
        eye->AddComponent<Camera>();
        button = world.CreateObject("Button");
        button->AddComponent<BoxCollider>();
        Listen(button);
    }
    // Steps after each event, so the down and the up arrive in different frames.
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
    // Both halves of the press have to hit: letting go elsewhere cancels it, and arriving with the
    // pointer already down does not start one.
    Press(centre, corner);
    EXPECT_EQ(Take(), Log{});
    Press(corner, centre);
    EXPECT_EQ(Take(), Log{});

    // Down and up within one frame.
    world.input().PointerDown(centre);
    world.input().PointerUp(centre);
    // One step has to handle both events; looking at just the pointer's final state would lose the
    // press.
    Step();
    EXPECT_EQ(Take(), Log{"Button pressed"});
}

TEST_F(PressTest, NothingIsPressedWithoutACameraOrAnActiveCollider) {
    button->GetComponent<Collider>()->SetEnabled(false);
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{});
    // Enabled again so that the silence in the second half can only be due to the camera.
    button->GetComponent<Collider>()->SetEnabled(true);
    world.Find("Eye")->SetActive(false);
    EXPECT_EQ(world.mainCamera(), nullptr);
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{});
}
// The overlay is not listened to, so the log shows just whether the press got through to the
// collider behind it.
TEST_F(PressTest, APressThatGoesDownOnAUiButtonIsLeftToTheUi) {
    GameObject* overlay = world.CreateObject("Overlay");
    overlay->AddComponent<UiRect>();  // 100 px square at the screen's centre
    overlay->AddComponent<UiButton>();
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{});

    // The same press works once the overlay is inactive, which shows that the overlay alone held
    // it back.
    overlay->SetActive(false);
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{"Button pressed"});
}

}  // namespace
}  // namespace platform::physics_test
