/*
 * Tests that a NavMeshSurface turns the box and sphere colliders of a small level into a mesh, and
 * that the mesh answers nearest-point, path, move and ray queries as a walking agent needs. Most
 * tests build a Room, optionally altered before its first build, and then query the mesh with
 * points whose distance to the walls is known in advance. The rebuild tests change the level
 * afterwards and call BuildNavMesh again, watching the returned status, the rebuilt event and what
 * the mesh then answers. Walkable floor is expected to end one agent radius before an obstacle or
 * edge: at 2.4 from the centre beside the machine and at 9.6 beside the outer walls.
 */
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/World.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

#include "NavTestRoom.h"

namespace platform {
namespace {

// The tests set no layer lists on the surface, so these two numbers have to agree with the layers
// it uses by default.
constexpr int kFloorLayer = 0;
constexpr int kObstacleLayer = 1;
constexpr float kRadius = 0.4f;  // the surface's default agent radius
// Heights are compared within this tolerance because the mesh follows the floor only approximately
// in y.
constexpr float kCellHeight = 0.2f;

using navtest::Across;
using navtest::GapToMachine;

// A 20 x 20 room (floor top at y = 0, edges at +-10) with a 4 x 4 x 2 machine in the middle,
// built the way a level is: the surface builds on Awake, once the room is complete.
struct Room {
    World world;
    GameObject* root = nullptr;
    GameObject* floor = nullptr;
    GameObject* machine = nullptr;
    NavMeshSurface* surface = nullptr;

    // The surface is added before there is any floor; that works because everything happens
    // between BeginBuild and EndBuild. furnish runs after floor and machine are set, so it may use
    // both pointers, and before EndBuild, so its changes are already part of the first mesh.
    explicit Room(const std::function<void(Room&)>& furnish = nullptr) {
        world.BeginBuild();
        root = world.CreateObject("Room");
        surface = root->AddComponent<NavMeshSurface>();
        floor = Box("Floor", Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20), kFloorLayer);
        machine = Box("Machine", Vec3(0, 1, 0), Vec3(4, 2, 4), kObstacleLayer);
        if (furnish)
            furnish(*this);
        world.EndBuild();
    }

    // Without a parent the box goes under root. The position is the box's centre, so a floor 0.2
    // thick has to sit at y = -0.1 for its top to be at 0.
    GameObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer,
                    Vec3 eulerDegrees = Vec3(0.0f), GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent ? parent : root);
        o->transform().SetPosition(position);
        o->transform().SetRotation(QuatFromEulerDegrees(eulerDegrees));
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->layer = layer;
        return o;
    }

    NavMesh& mesh() { return surface->navMesh(); }
};

TEST(NavMeshSurfaceTest, FindsTheFloorAroundTheMachine) {
    Room room;
    ASSERT_TRUE(room.surface->lastBuildStatus().ok()) << room.surface->lastBuildStatus().message();
    EXPECT_EQ(NavMeshSurface::ActiveIn(room.world), room.surface);
    for (const Vec3 p : {Vec3(5, 0, 5), Vec3(-8, 0, 8), Vec3(8, 0, -3), Vec3(-5, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        // The query starts half a metre above the floor, so the answer has to drop straight down:
        // x and z stay within a millimetre while y comes back to the floor.
        const std::optional<Vec3> nearest = room.mesh().FindNearest(p + Vec3(0, 0.5f, 0));
        ASSERT_TRUE(nearest);
        EXPECT_LT(Across(*nearest, p), 1e-3f);
        EXPECT_NEAR(nearest->y, 0.0f, kCellHeight);  // the mesh lies on the floor
        EXPECT_TRUE(room.mesh().IsOnMesh(p, 0.05f));
    }
}

TEST(NavMeshSurfaceTest, NothingWithinTheAgentRadiusOfTheMachineIsWalkable) {
    Room room;
    // The grid reaches 3 m from the centre, past the 2.4 m where the mesh may begin, so the whole
    // blocked border is sampled.
    for (float x = -3.0f; x <= 3.0f; x += 0.1f) {
        for (float z = -3.0f; z <= 3.0f; z += 0.1f) {
            const Vec3 p(x, 0, z);
            // Samples farther away are skipped, not expected to be walkable. The blocked border is
            // rounded at the corners: (2.3, 0) has a gap of 0.3 and is checked, while (2.3, 2.3)
            // has a gap of 0.42 and is not.
            if (GapToMachine(p) < kRadius) {
                EXPECT_FALSE(room.mesh().IsOnMesh(p, 0.0f)) << x << ", " << z;
            }
        }
    }
    EXPECT_FALSE(room.mesh().IsOnMesh(Vec3(0, 2, 0), 0.1f)) << "the machine's top";

    // Detour only searches its box: from the middle of the machine the floor is out of reach of
    // the default one, and a box larger than the machine finds the closest point around it.
    EXPECT_FALSE(room.mesh().FindNearest(Vec3(0.0f)));
    // The closest walkable point is at least 2.4 m from the centre, so the search box has to reach
    // farther than that.
    const std::optional<Vec3> outside = room.mesh().FindNearest(Vec3(0.0f), Vec3(4, 4, 4));
    ASSERT_TRUE(outside);
    EXPECT_GE(GapToMachine(*outside), kRadius);
    // The upper bound leaves half a metre of slack, as the mesh may begin a little beyond the
    // exact radius.
    EXPECT_LT(GapToMachine(*outside), kRadius + 0.5f);
}

TEST(NavMeshSurfaceTest, PathsGoAroundTheMachine) {
    Room room;
    const Vec3 from(-6, 0, 0);
    const Vec3 to(6, 0, 0);
    std::vector<Vec3> corners;
    // Starts as true so that the check below also proves that FindPath writes the flag.
    bool partial = true;
    ASSERT_TRUE(room.mesh().FindPath(from, to, corners, &partial));
    EXPECT_FALSE(partial);
    // Both ends lie on z = 0, so a path of two corners would run straight through the machine.
    ASSERT_GE(corners.size(), 3u) << "the path must bend round the machine";
    EXPECT_LT(Across(corners.front(), from), 1e-3f);
    EXPECT_LT(Across(corners.back(), to), 1e-3f);
    // Corners may all be clear of the machine while a leg between them cuts through it, so points
    // along each leg are measured too.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
            const Vec3 p = glm::mix(corners[i], corners[i + 1], t);
            EXPECT_GE(GapToMachine(p), kRadius - 1e-3f) << "leg " << i << " at " << t;
        }
    }
}

TEST(NavMeshSurfaceTest, APathToAnIslandEndsAtTheClosestReachablePoint) {
    Room room([](Room& r) {
        r.Box("Island", Vec3(15, -0.1f, 0), Vec3(6, 0.2f, 6), kFloorLayer);  // a 2 m gap away
    });
    std::vector<Vec3> corners;
    bool partial = false;
    // The goal lies on the island's own walkable floor, x from 12 to 18. Both ends are therefore
    // found and the call succeeds with partial set, unlike a path whose end is off the mesh, which
    // fails.
    ASSERT_TRUE(room.mesh().FindPath(Vec3(5, 0, 0), Vec3(15, 0, 0), corners, &partial));
    EXPECT_TRUE(partial);
    // The room's mesh ends at 10 - 0.4 = 9.6, so the path should stop between 9 and 9.6, on the
    // near side of the gap.
    EXPECT_GT(corners.back().x, 9.0f);
    EXPECT_LT(corners.back().x, 10.0f - kRadius);
}

TEST(NavMeshSurfaceTest, PathsWithAnEndOffTheMeshAreNotFound) {
    Room room;
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 to;
    };
    // Each case puts one end where no mesh is within reach of the default search box, even where
    // floor lies straight below it, as in the last case.
    const std::vector<Case> cases = {
        {"goal outside the room", Vec3(-6, 0, 0), Vec3(50, 0, 50)},
        {"start outside the room", Vec3(50, 0, 50), Vec3(6, 0, 0)},
        {"goal inside the machine", Vec3(-6, 0, 0), Vec3(0, 0, 0)},
        {"goal high above the floor", Vec3(-6, 0, 0), Vec3(6, 10, 0)},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that the empty check proves a failed search clears what the caller
        // passed in.
        std::vector<Vec3> corners = {Vec3(1.0f)};
        EXPECT_FALSE(room.mesh().FindPath(c.from, c.to, corners)) << c.what;
        EXPECT_TRUE(corners.empty()) << c.what;
    }
}

TEST(NavMeshSurfaceTest, MovesStopAtTheMachineAndAtTheFloorsEdge) {
    Room room;
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 to;
        // Just x and z of these two corners are compared; their y is ignored.
        Vec3 lowest;  // the box the walker must end in
        Vec3 highest;
    };
    // The bounds separate sliding from merely stopping. From (5, 5) towards (20, 8) the straight
    // line meets x = 9.6 at z = 5 + 4.6 * 0.2 = 5.92, so a reached z of at least 7 shows that the
    // rest of the move was spent along the wall.
    const std::vector<Case> cases = {
        {"into the machine", Vec3(-6, 0, 0), Vec3(0, 0, 0), Vec3(-3, 0, -0.01f),
         Vec3(-2 - kRadius, 0, 0.01f)},
        {"into the +x wall", Vec3(5, 0, 5), Vec3(30, 0, 5), Vec3(9, 0, 4.99f),
         Vec3(10 - kRadius, 0, 5.01f)},
        {"into the -z wall", Vec3(5, 0, -8), Vec3(5, 0, -30), Vec3(4.99f, 0, -10 + kRadius),
         Vec3(5.01f, 0, -9)},
        {"sliding along the +x wall", Vec3(5, 0, 5), Vec3(20, 0, 8), Vec3(9, 0, 7),
         Vec3(10 - kRadius, 0, 8)},
        {"across the open floor", Vec3(-6, 0, -6), Vec3(-6, 0, 6), Vec3(-6.01f, 0, 5.99f),
         Vec3(-5.99f, 0, 6.01f)},
    };
    for (const Case& c : cases) {
        const Vec3 reached = room.mesh().MoveAlongSurface(c.from, c.to);
        SCOPED_TRACE(testing::Message()
                     << c.what << ": reached " << reached.x << ", " << reached.z);
        EXPECT_GE(reached.x, c.lowest.x);
        EXPECT_LE(reached.x, c.highest.x);
        EXPECT_GE(reached.z, c.lowest.z);
        EXPECT_LE(reached.z, c.highest.z);
        // The reached point has to be on the mesh itself, so that the next move can start from it.
        EXPECT_TRUE(room.mesh().IsOnMesh(reached, 0.01f));
    }
}

// Raycast returns true when something stops the ray and puts the stopping point in hit; an
// unobstructed ray returns false and leaves its end point there.
TEST(NavMeshSurfaceTest, RaycastsStopAtTheFirstWall) {
    Room room;
    Vec3 hit(0.0f);
    EXPECT_TRUE(room.mesh().Raycast(Vec3(-6, 0, 0), Vec3(6, 0, 0), hit));
    EXPECT_GT(hit.x, -3.0f);
    EXPECT_LE(hit.x, -2.0f - kRadius + 1e-3f);
    EXPECT_NEAR(hit.z, 0.0f, 1e-3f);

    EXPECT_TRUE(room.mesh().Raycast(Vec3(5, 0, 5), Vec3(30, 0, 5), hit));
    EXPECT_GT(hit.x, 9.0f);
    EXPECT_LE(hit.x, 10.0f - kRadius + 1e-3f);

    // At z = -6 the ray passes well clear of the machine, whose blocked border ends at z = -2.4.
    EXPECT_FALSE(room.mesh().Raycast(Vec3(-6, 0, -6), Vec3(6, 0, -6), hit)) << "passes the machine";
    EXPECT_LT(Across(hit, Vec3(6, 0, -6)), 1e-3f);
    EXPECT_NEAR(hit.y, 0.0f, kCellHeight);

    // A start off the mesh counts as blocked at once, so hit is the start unchanged.
    EXPECT_TRUE(room.mesh().Raycast(Vec3(50, 0, 50), Vec3(6, 0, 0), hit)) << "starts off the mesh";
    EXPECT_EQ(hit, Vec3(50, 0, 50));
}

TEST(NavMeshSurfaceTest, RebuildingWithoutTheMachineOpensTheMiddleAndTellsListeners) {
    struct Way {
        const char* what;
        std::function<void(GameObject& machine)> takeOut;
    };
    // Four ways to stop the machine from counting as an obstacle while its object still exists.
    // Layer 5 is neither of the two layers the rooms use.
    const std::vector<Way> ways = {
        {"deactivated", [](GameObject& m) { m.SetActive(false); }},
        {"collider disabled",
         [](GameObject& m) { m.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"made a trigger", [](GameObject& m) { m.GetComponent<BoxCollider>()->isTrigger = true; }},
        {"moved to an unlisted layer",
         [](GameObject& m) { m.GetComponent<BoxCollider>()->layer = 5; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way gets a fresh room whose first mesh still has the hole, so the opened middle can
        // only come from the rebuild.
        Room room;
        int rebuilds = 0;
        // Subscribed after the room's own first build, so the counter sees just the rebuild below.
        room.surface->rebuilt.Subscribe([&] { ++rebuilds; });
        way.takeOut(*room.machine);
        ASSERT_TRUE(room.surface->BuildNavMesh().ok());
        EXPECT_EQ(rebuilds, 1);
        EXPECT_TRUE(room.mesh().IsOnMesh(Vec3(0.0f), 0.05f));
        std::vector<Vec3> corners;
        ASSERT_TRUE(room.mesh().FindPath(Vec3(-6, 0, 0), Vec3(6, 0, 0), corners));
        // With the machine gone, the path consists of its start and its end.
        EXPECT_EQ(corners.size(), 2u) << "a straight line";
    }
}

TEST(NavMeshSurfaceTest, OnlyTheRoomThatIsSwitchedOnIsBuilt) {
    World world;
    world.BeginBuild();
    GameObject* level = world.CreateObject("Level");
    auto* surface = level->AddComponent<NavMeshSurface>();
    GameObject* rooms[2] = {world.CreateObject("Room1", level), world.CreateObject("Room2", level)};
    // The floors are 10 m wide and 40 m apart, so neither room's mesh can reach the other's
    // centre.
    const Vec3 centres[2] = {Vec3(0.0f), Vec3(40, 0, 0)};
    for (int i = 0; i < 2; ++i) {
        GameObject* floor = world.CreateObject("Floor", rooms[i]);
        floor->transform().SetPosition(centres[i] - Vec3(0, 0.1f, 0));
        floor->AddComponent<BoxCollider>()->size = Vec3(10, 0.2f, 10);
    }
    // Switched off before EndBuild, so the first mesh already leaves out this room. The floor is a
    // child of the room and drops out along with it.
    rooms[1]->SetActive(false);
    world.EndBuild();
    ASSERT_TRUE(surface->lastBuildStatus().ok());
    EXPECT_TRUE(surface->navMesh().IsOnMesh(centres[0], 0.05f));
    EXPECT_FALSE(surface->navMesh().IsOnMesh(centres[1], 0.05f));

    rooms[0]->SetActive(false);
    rooms[1]->SetActive(true);
    ASSERT_TRUE(surface->BuildNavMesh().ok());
    // A rebuild replaces the mesh instead of adding to it, so the room now switched off must be
    // gone.
    EXPECT_FALSE(surface->navMesh().IsOnMesh(centres[0], 0.05f));
    EXPECT_TRUE(surface->navMesh().IsOnMesh(centres[1], 0.05f));
}

TEST(NavMeshSurfaceTest, AFailedRebuildKeepsThePreviousMeshAndStaysQuiet) {
    struct Case {
        const char* what;
        std::function<void(Room&)> spoil;
    };
    // The cases cover no walkable floor, bad settings and sizes that cannot be gridded. A cell of
    // 0.001 on a 20 m floor means 20000 cells a side, 400 million in all. A width of 1e30 is
    // beyond even a 64-bit integer, so the size has to be rejected without trusting an integer
    // cell count.
    const std::vector<Case> cases = {
        {"no floor", [](Room& r) { r.floor->SetActive(false); }},
        {"a trigger floor",
         [](Room& r) { r.floor->GetComponent<BoxCollider>()->isTrigger = true; }},
        {"the machine covers the floor",
         [](Room& r) { r.machine->GetComponent<BoxCollider>()->size = Vec3(30, 2, 30); }},
        {"the floor is too steep",
         [](Room& r) { r.floor->transform().SetRotation(QuatFromEulerDegrees(Vec3(0, 0, 60))); }},
        {"zero cell size", [](Room& r) { r.surface->cellSize = 0.0f; }},
        {"a slope of 90 degrees", [](Room& r) { r.surface->agentMaxSlope = 90.0f; }},
        {"too many cells for the floor", [](Room& r) { r.surface->cellSize = 0.001f; }},
        {"a floor too large to count its cells",
         [](Room& r) { r.floor->GetComponent<BoxCollider>()->size = Vec3(1e30f, 0.2f, 1e30f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        int rebuilds = 0;
        room.surface->rebuilt.Subscribe([&] { ++rebuilds; });
        c.spoil(room);
        const Status status = room.surface->BuildNavMesh();
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(status.message().empty());
        // The status describes the latest attempt, not the mesh in use: it can report a failure
        // while the earlier mesh still answers.
        EXPECT_FALSE(room.surface->lastBuildStatus().ok());
        EXPECT_EQ(rebuilds, 0);
        EXPECT_TRUE(room.mesh().IsOnMesh(Vec3(5, 0, 5), 0.05f)) << "the old mesh still answers";
    }
}

TEST(NavMeshSurfaceTest, WithoutAFloorTheMeshAnswersNothingWithoutCrashing) {
    World world;
    auto* surface = world.CreateObject("Empty")->AddComponent<NavMeshSurface>();
    EXPECT_FALSE(surface->lastBuildStatus().ok());
    EXPECT_FALSE(surface->BuildNavMesh().ok());
    // The mesh object exists even though no build succeeded, so callers may query it without
    // checking built() first.
    NavMesh& mesh = surface->navMesh();
    EXPECT_FALSE(mesh.built());
    EXPECT_FALSE(mesh.FindNearest(Vec3(0.0f)));
    std::vector<Vec3> corners;
    EXPECT_FALSE(mesh.FindPath(Vec3(0.0f), Vec3(1.0f), corners));
    // Without a mesh a move stays at its start, and the ray below counts as blocked at its start.
    EXPECT_EQ(mesh.MoveAlongSurface(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(1, 2, 3));
    EXPECT_FALSE(mesh.IsOnMesh(Vec3(0.0f), 1.0f));
    Vec3 hit(0.0f);
    EXPECT_TRUE(mesh.Raycast(Vec3(1, 2, 3), Vec3(4, 5, 6), hit));
    EXPECT_EQ(hit, Vec3(1, 2, 3));
}

TEST(NavMeshSurfaceTest, RotatedBoxesAreBuiltFromTheirCornersNotTheirBounds) {
    // A 20 x 4 walkway turned to run from (-7, -7) to (7, 7): its bounds cover (6, -6), the
    // walkway does not.
    Room walkway([](Room& r) {
        r.floor->transform().SetRotation(QuatFromEulerDegrees(Vec3(0, -45, 0)));
        r.floor->GetComponent<BoxCollider>()->size = Vec3(20, 0.2f, 4);
        // The machine would cover the middle of the walkway, which is just as wide, so it is
        // switched off.
        r.machine->SetActive(false);
    });
    EXPECT_TRUE(walkway.mesh().IsOnMesh(Vec3(5, 0, 5), 0.05f));
    EXPECT_TRUE(walkway.mesh().IsOnMesh(Vec3(-5, 0, -5), 0.05f));
    // (6, -6) is about 8.5 m from the walkway's centre line, far outside its half width of 2 even
    // with the 0.5 tolerance.
    EXPECT_FALSE(walkway.mesh().IsOnMesh(Vec3(6, 0, -6), 0.5f));

    // The machine turned 45 degrees is a diamond reaching 2.83 along the axes; its bounds would
    // block (2.2, 2.2), which is 1.1 from its side.
    Room turned(
        [](Room& r) { r.machine->transform().SetRotation(QuatFromEulerDegrees(Vec3(0, 45, 0))); });
    // An unturned machine would leave (2.6, 0) walkable with a gap of 0.6, so this fails if the
    // rotation is ignored, and the next check fails if bounds are used.
    EXPECT_FALSE(turned.mesh().IsOnMesh(Vec3(2.6f, 0, 0), 0.0f));
    EXPECT_TRUE(turned.mesh().IsOnMesh(Vec3(2.2f, 0, 2.2f), 0.0f));

    // A floor tilted 20 degrees is a ramp; its mesh follows the slope.
    Room ramp([](Room& r) {
        r.floor->transform().SetRotation(QuatFromEulerDegrees(Vec3(0, 0, 20)));
        r.machine->SetActive(false);
    });
    ASSERT_TRUE(ramp.surface->lastBuildStatus().ok());
    const float rise = std::tan(glm::radians(20.0f));
    // Tilting moves the top face to 0.1 / cos(20) = 0.1064 straight above the box's centre, which
    // lies at -0.1, so top is about 0.006. At x = 6 the expected height is 6 * 0.364 + 0.006 =
    // 2.19.
    const float top = 0.1f / std::cos(glm::radians(20.0f)) - 0.1f;  // the floor's top face
    for (const float x : {-6.0f, 0.0f, 6.0f}) {
        const std::optional<Vec3> p = ramp.mesh().FindNearest(Vec3(x, x * rise + top, 0));
        ASSERT_TRUE(p) << x;
        EXPECT_NEAR(p->y, x * rise + top, kCellHeight) << x;
    }
}

TEST(NavMeshSurfaceTest, SpheresBlockLikeBoxes) {
    Room room([](Room& r) {
        GameObject* barrel = r.world.CreateObject("Barrel", r.root);
        barrel->transform().SetPosition(Vec3(6, 0.5f, 6));
        auto* sphere = barrel->AddComponent<SphereCollider>();
        sphere->layer = kObstacleLayer;
    });
    EXPECT_FALSE(room.mesh().IsOnMesh(Vec3(6, 0, 6), 0.0f));
    // The ball's widest part ends at z = 6.5, so z = 6.85 is 0.35 from it and still blocked. It
    // blocks with its full width although it touches the floor in a single point.
    EXPECT_FALSE(room.mesh().IsOnMesh(Vec3(6, 0, 6.5f + kRadius - 0.05f), 0.0f));
    EXPECT_TRUE(room.mesh().IsOnMesh(Vec3(6, 0, 7.5f), 0.0f));
}

// The surfaces here have no floor to build from, so being the active one does not depend on a
// successful build.
TEST(NavMeshSurfaceTest, ActiveInFindsTheLatestEnabledSurfaceOfThatWorld) {
    World world;
    World other;
    EXPECT_EQ(NavMeshSurface::ActiveIn(world), nullptr);
    auto* first = world.CreateObject("First")->AddComponent<NavMeshSurface>();
    auto* second = world.CreateObject("Second")->AddComponent<NavMeshSurface>();
    EXPECT_EQ(NavMeshSurface::ActiveIn(world), second);
    EXPECT_EQ(NavMeshSurface::ActiveIn(other), nullptr);

    second->gameObject().SetActive(false);
    EXPECT_EQ(NavMeshSurface::ActiveIn(world), first);
    second->gameObject().SetActive(true);
    EXPECT_EQ(NavMeshSurface::ActiveIn(world), second);
    second->SetEnabled(false);
    EXPECT_EQ(NavMeshSurface::ActiveIn(world), first);
    // Second is still disabled at this point, so once First is destroyed and flushed no surface is
    // left to find.
    world.Destroy(&first->gameObject());
    world.FlushDestroyed();
    EXPECT_EQ(NavMeshSurface::ActiveIn(world), nullptr);
}

}  // namespace
}  // namespace platform
