/*
 * Drives a walker through a room with a machine in it by letting JoystickPathDriver hold the
 * world's joystick, and checks where the walker ends up and what the driver reports. The driver
 * plans a path and points the stick; StickWalker reads the stick and moves the NavAgent, so the
 * two meet just in the joystick and must agree on the camera's ground frame. Tests that need a
 * stick nobody obeys build the Player without a walker. A change of the stick shows at the
 * joystick's next read, which is why some checks run an extra frame first.
 */
#include "platform/app/JoystickPathDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "AllocationCounter.h"
#include "platform/input/InputScript.h"
#include "platform/nav/NavTestRoom.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Joystick.h"

namespace platform {
namespace {

using navtest::Across;
using navtest::GapToMachine;
using navtest::kFrame;
using navtest::kMeshRadius;
using navtest::NavRoom;

// Stands in for the game's player: walks where the joystick points, in the camera's ground frame.
class StickWalker final : public Component {
  public:
    float speed = 3.5f;

    // Needs a NavAgent on the same object, which Player adds first. The stick's two axes are
    // turned into a ground direction and the agent is moved by speed times the frame time.
    void Update() override {
        const Joystick& stick = world().joystick();
        if (!stick.IsHeld())
            return;
        Vec3 right(1, 0, 0);
        Vec3 ahead(0, 0, 1);
        // Without a camera the world's x and z axes stay in use.
        if (const Camera* camera = world().mainCamera()) {
            right = Flat(camera->transform().right());
            ahead = Flat(camera->transform().forward());
            // A camera looking straight down has no horizontal forward; the top of the screen then
            // tells what ahead means.
            if (glm::length(ahead) < 1e-3f)
                ahead = Flat(camera->transform().up());
            // Flattening shortens a tilted axis: at 50 degrees down, forward keeps about 0.64 of
            // its length, and the walker would be slowed by as much.
            right = glm::normalize(right);
            ahead = glm::normalize(ahead);
        }
        const Vec3 direction = right * stick.Horizontal() + ahead * stick.Vertical();
        gameObject().GetComponent<NavAgent>()->Move(direction * speed * time().deltaTime());
    }

  private:
    static Vec3 Flat(Vec3 v) {
        v.y = 0.0f;
        return v;
    }
};

// Plain pointers to components that live on the room's agent. The walker stays null when walks is
// false: the driver then holds the stick but nothing moves.
struct Player {
    NavAgent* agent = nullptr;
    StickWalker* walker = nullptr;
    JoystickPathDriver* driver = nullptr;

    Player(NavRoom& room, Vec3 at, bool walks = true) {
        agent = room.Agent("Player", at);
        if (walks)
            walker = agent->gameObject().AddComponent<StickWalker>();
        driver = agent->gameObject().AddComponent<JoystickPathDriver>();
    }
    Vec3 position() const { return agent->transform().position(); }
};

GameObject* Marker(NavRoom& room, const char* name, Vec3 at) {
    GameObject* o = room.world.CreateObject(name, room.root);
    o->transform().SetPosition(at);
    return o;
}

// The walker uses just the camera's axes, so one position serves for every angle.
void AddCamera(World& world, Vec3 eulerDegrees) {
    GameObject* o = world.CreateObject("Camera");
    o->transform().SetPosition(Vec3(0, 12, -8));
    o->transform().SetRotation(QuatFromEulerDegrees(eulerDegrees));
    o->AddComponent<Camera>();
}

// Runs frames until the driver stops walking (or `seconds` pass); the closest the walker came to
// the machine.
float WalkOut(NavRoom& room, Player& player, float seconds) {
    // Returned unchanged if the driver is not walking at the call, so a walk that never began
    // would pass a minimum-gap check; callers check arrival as well.
    float closest = 1e9f;
    for (float t = 0.0f; t < seconds && player.driver->walking(); t += kFrame) {
        room.world.Step(kFrame);
        closest = std::min(closest, GapToMachine(player.position()));
    }
    return closest;
}

TEST(JoystickPathDriverTest, SteersTheWalkerRoundTheMachineToATargetObject) {
    struct Case {
        const char* what;
        std::optional<Vec3> camera;  // Euler degrees
    };
    const std::vector<Case> cases = {{"without a camera", std::nullopt},
                                     {"under a camera looking down from the south", Vec3(50, 0, 0)},
                                     {"under a camera turned round", Vec3(60, 135, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavRoom room;
        if (c.camera)
            AddCamera(room.world, *c.camera);
        Player player(room, Vec3(-6, 0, 0));
        GameObject* crate = Marker(room, "Crate", Vec3(6, 0, 0.5f));
        ASSERT_TRUE(player.driver->WalkTo(*crate));
        EXPECT_TRUE(player.driver->walking());

        // The straight way is about 12 m, some 3.4 s at 3.5 m/s, so 10 s leaves ample room for the
        // detour.
        const float closest = WalkOut(room, player, 10.0f);
        EXPECT_FALSE(player.driver->walking());
        EXPECT_TRUE(player.driver->arrived());
        EXPECT_FALSE(player.driver->stuck());
        EXPECT_LE(Across(player.position(), crate->transform().position()), 0.3f);
        // The gap is sampled once a frame, and the 0.05 allows for small deviations at the corner.
        EXPECT_GE(closest, kMeshRadius - 0.05f) << "round the machine, not through it";
        room.world.Step(kFrame);
        EXPECT_FALSE(room.world.joystick().IsHeld()) << "the stick is let go";
    }
}

TEST(JoystickPathDriverTest, PointsTheStickInTheCamerasGroundFrame) {
    struct Case {
        const char* what;
        std::optional<Vec3> camera;
        // The direction +x expressed in the camera's axes. With a yaw of 90 the camera's forward
        // is +x, giving (0, 1); with 180 its right is -x, giving (-1, 0).
        Vec2 stick;  // for walking towards +x
    };
    const std::vector<Case> cases = {
        {"no camera: world x and z", std::nullopt, Vec2(1, 0)},
        {"looking along +x: straight up the screen", Vec3(30, 90, 0), Vec2(0, 1)},
        {"looking along -z: to the left", Vec3(45, 180, 0), Vec2(-1, 0)},
        {"looking straight down, top of the screen +z", Vec3(90, 0, 0), Vec2(1, 0)},
        {"looking along +z: to the right", Vec3(60, 0, 0), Vec2(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavRoom room;
        if (c.camera)
            AddCamera(room.world, *c.camera);
        // Nobody walks, so the player stays at the start and the wanted direction remains +x while
        // the stick is read.
        Player player(room, Vec3(-8, 0, -6), /*walks=*/false);
        ASSERT_TRUE(player.driver->WalkTo(Vec3(8, 0, -6)));
        room.world.Step(kFrame);
        room.world.Step(kFrame);  // the hold shows from the joystick's next read
        const Vec2 value = room.world.joystick().value();
        EXPECT_NEAR(value.x, c.stick.x, 1e-3f);
        EXPECT_NEAR(value.y, c.stick.y, 1e-3f);
    }
}

TEST(JoystickPathDriverTest, ATargetInsideTheMachineIsReachedAtItsNearestWalkablePoint) {
    NavRoom room;
    Player player(room, Vec3(-6, 0, -6));
    // The same search the test expects of the driver: the closest point on the mesh within 4 m of
    // the machine's centre on each axis.
    const std::optional<Vec3> nearest =
        room.surface->navMesh().FindNearest(room.machine->transform().position(), Vec3(4.0f));
    ASSERT_TRUE(nearest);
    ASSERT_TRUE(player.driver->WalkTo(*room.machine));
    // The goal is the point on the mesh, not the centre of the machine that was asked for.
    EXPECT_LT(Across(player.driver->goal(), *nearest), 0.01f);

    WalkOut(room, player, 10.0f);
    EXPECT_TRUE(player.driver->arrived());
    EXPECT_LE(Across(player.position(), *nearest), 0.3f);
    EXPECT_GE(GapToMachine(player.position()), kMeshRadius - 0.05f);
}

TEST(JoystickPathDriverTest, PlansAgainWhenTheWalkerIsPushedOffThePath) {
    NavRoom room;
    Player player(room, Vec3(-8, 0, -6));
    ASSERT_TRUE(player.driver->WalkTo(Vec3(8, 0, 6)));
    room.Run(0.5f);
    // By now the walker has gone at most 1.75 m, so this puts it about 13 m away in z, where the
    // old path is of no use.
    player.agent->Warp(Vec3(-6, 0, 7));  // knocked far aside
    WalkOut(room, player, 10.0f);
    EXPECT_TRUE(player.driver->arrived());
    EXPECT_LE(Across(player.position(), Vec3(8, 0, 6)), 0.3f);
}

TEST(JoystickPathDriverTest, GivesUpAsStuckWhenTheWalkerMakesNoHeadway) {
    NavRoom room;
    Player player(room, Vec3(-6, 0, 0), /*walks=*/false);  // nobody moves for the stick
    ASSERT_TRUE(player.driver->WalkTo(Vec3(6, 0, 0)));
    // The two runs bracket the time limit: still trying after 1.8 s, given up by 2.2 s.
    room.Run(1.8f);
    EXPECT_TRUE(player.driver->walking()) << "not yet";
    EXPECT_TRUE(room.world.joystick().IsScripted());
    room.Run(0.4f);
    EXPECT_FALSE(player.driver->walking());
    EXPECT_FALSE(player.driver->arrived());
    EXPECT_TRUE(player.driver->stuck());
    // Giving up must also release the joystick, or it would stay under the script's control.
    EXPECT_FALSE(room.world.joystick().IsScripted());
}

TEST(JoystickPathDriverTest, StopLetsGoAndWalksThatEndEarlyOrCannotStartSaySo) {
    NavRoom room;
    Player player(room, Vec3(-6, 0, 0));
    ASSERT_TRUE(player.driver->WalkTo(Vec3(6, 0, 0)));
    room.Run(0.5f);
    // Stopping by hand is neither an arrival nor being stuck, so both flags stay false.
    player.driver->Stop();
    EXPECT_FALSE(player.driver->walking());
    EXPECT_FALSE(player.driver->arrived());
    EXPECT_FALSE(player.driver->stuck());
    // The walker may still see the old stick for one frame, so the resting position is taken after
    // it; from then on it must not change at all.
    room.world.Step(kFrame);
    const Vec3 stopped = player.position();
    room.Run(0.5f);
    EXPECT_EQ(player.position(), stopped);

    EXPECT_FALSE(player.driver->WalkTo(Vec3(60, 0, 60))) << "no floor near the target";
    EXPECT_FALSE(player.driver->walking());
    // True means the target can be served, not that a walk has begun: 0.1 m away counts as arrived
    // at once, and walking stays false.
    EXPECT_TRUE(player.driver->WalkTo(stopped + Vec3(0.1f, 0, 0)));
    EXPECT_FALSE(player.driver->walking()) << "already there";
    EXPECT_TRUE(player.driver->arrived());

    NavRoom bare(/*bake=*/false);
    Player lost(bare, Vec3(-6, 0, 0));
    EXPECT_FALSE(lost.driver->WalkTo(Vec3(6, 0, 0))) << "no mesh";
}

TEST(JoystickPathDriverTest, WalkToInAScriptIsOverWhenTheWalkerArrives) {
    JoystickPathDriver::RegisterScriptActions();
    // Records the game time at which it fires.
    static std::vector<double> marks;
    // The action is not unregistered when the test ends, so it writes to a static list and not to
    // a local that would be gone. It finishes in the frame in which it fires.
    InputScript::RegisterAction("test_mark", {[](const nlohmann::json&) { return std::string(); },
                                              [](const nlohmann::json&, World& w) {
                                                  marks.push_back(w.time().time());
                                                  return InputScript::Finished();
                                              }});
    struct Case {
        const char* what;
        const char* path;
        bool withDriver;
        bool walks;
    };
    const std::vector<Case> cases = {
        {"a known object", "Room/Crate", true, true},
        {"an unknown object", "Room/Nothing", true, false},
        {"no driver", "Room/Crate", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks.clear();
        NavRoom room;
        Marker(room, "Crate", Vec3(6, 0, -6));
        // Stays empty in the case without a driver, so the room then has no agent at all.
        std::optional<Player> player;
        if (c.withDriver)
            player.emplace(room, Vec3(-6, 0, -6));
        InputScript script;
        // The second event is timed from the end of the first, so the time of its mark shows when
        // walk_to was over.
        const nlohmann::json events = {{{"at", 0.1}, {"walk_to", c.path}},
                                       {{"after", 0.0}, {"test_mark", true}}};
        ASSERT_TRUE(InputScript::Parse(events, "walk.json", script).ok());
        bool markedOnArrival = true;
        // The frame limit turns a script that never ends into a failure at the check below instead
        // of a hang.
        for (int frame = 0; frame < 10 * 60 && !script.Done(); ++frame) {
            script.Update(room.world);
            // Looked at between the script's update and the world's step, so the driver's state is
            // the one the mark was made in.
            if (!marks.empty() && player)
                markedOnArrival = markedOnArrival && player->driver->arrived();
            room.world.Step(kFrame);
        }
        ASSERT_TRUE(script.Done());
        ASSERT_EQ(marks.size(), 1u);
        if (c.walks) {
            EXPECT_TRUE(markedOnArrival) << "the next event waits for the walker";
            // 12 m at 3.5 m/s is about 3.4 s, and the walk starts at 0.1 s; a mark before 3 s
            // would mean that the script did not wait.
            EXPECT_GT(marks[0], 3.0) << "12 m takes a while";
            EXPECT_LE(Across(player->position(), Vec3(6, 0, -6)), 0.3f);
        } else {
            EXPECT_NEAR(marks[0], 0.1, kFrame + 1e-6) << "over at once";
        }
    }
    InputScript script;
    // A target that is not a string is refused when the script is parsed, before anything runs.
    EXPECT_FALSE(InputScript::Parse(nlohmann::json::parse(R"([{"at": 0, "walk_to": 3}])"),
                                    "bad.json", script)
                     .ok());
}

TEST(JoystickPathDriverTest, WalkingFramesAllocateNothing) {
#ifdef GF_CAN_COUNT_ALLOCATIONS
    NavRoom room;
    Player player(room, Vec3(-8, 0, -6));
    ASSERT_TRUE(player.driver->WalkTo(Vec3(8, 0, 6)));
    std::vector<NavAgent*> others;
    for (int i = 0; i < 4; ++i) {
        // The four agents start at x = -8, -4, 0 and 4 on one side and head for 8, 4, 0 and -4 on
        // the other, so their ways cross while frames are counted.
        others.push_back(room.Agent("Other", Vec3(-8.0f + 4.0f * static_cast<float>(i), 0, 8)));
        others.back()->SetDestination(Vec3(8.0f - 4.0f * static_cast<float>(i), 0, -8));
    }
    // The first frames after a new path or agent may still grow buffers; they are left out of the
    // count.
    room.Run(0.2f);
    // Knocked off its path half way, so the driver plans again within the frames counted.
    EXPECT_EQ(gf::test::AllocationsIn([&] {
                  room.Run(0.5f);
                  player.agent->Warp(player.position() + Vec3(0, 0, 2));
                  room.Run(0.5f);
              }),
              0);
    // Shows that the counted frames were walking frames: the goal is 20 m away in a straight line,
    // and 1.2 s covers about 4 m.
    EXPECT_TRUE(player.driver->walking());
#else
    GTEST_SKIP() << "allocations are counted in sanitizer builds";
#endif
}

TEST(JoystickPathDriverTest, TheMostRecentlyEnabledDriverIsTheActiveOne) {
    NavRoom room;
    Player first(room, Vec3(-6, 0, -6));
    EXPECT_EQ(JoystickPathDriver::ActiveIn(room.world), first.driver);
    Player second(room, Vec3(6, 0, -6));
    EXPECT_EQ(JoystickPathDriver::ActiveIn(room.world), second.driver);
    // Disabling the newest driver hands the role back to the one enabled before it.
    second.driver->SetEnabled(false);
    EXPECT_EQ(JoystickPathDriver::ActiveIn(room.world), first.driver);
    World other;
    // The active driver is looked up per world, so drivers in one world do not show in another.
    EXPECT_EQ(JoystickPathDriver::ActiveIn(other), nullptr);
}

}  // namespace
}  // namespace platform
