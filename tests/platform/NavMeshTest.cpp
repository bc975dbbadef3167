/*
 * Builds a room with a machine in its middle and prints what the room's navigation mesh answers.
 * The fixture creates the floor and machine as box colliders under the object that carries the
 * surface, which makes its mesh from them when the build ends. The probe test requires that build
 * to succeed, then queries nearest points, moves along the surface and a path round the machine.
 */
#include "platform/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/NavMeshSurface.h"
#include "platform/SphereCollider.h"
#include "platform/World.h"

void DumpMesh(platform::NavMesh&);
namespace platform {
namespace {

constexpr int kFloorLayer = 0;
constexpr int kObstacleLayer = 1;
constexpr float kRadius = 0.4f;  // the surface's default agent radius

float Across(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether a ground point lies inside the footprint of the 4 x 4 machine in the middle of the room.
bool InsideMachine(const Vec3& p, float margin = 0.0f) {
    return std::fabs(p.x) < 2.0f + margin && std::fabs(p.z) < 2.0f + margin;
}

// A 20 x 20 room (floor top at y = 0, edges at +-10) with a 4 x 4 machine standing in the middle.
class NavMeshTest : public ::testing::Test {
protected:
    World world;
    GameObject* room = nullptr;
    GameObject* floor = nullptr;
    GameObject* machine = nullptr;
    NavMeshSurface* surface = nullptr;

    void SetUp() override {
        // Holds back Awake until EndBuild. Otherwise the surface would wake as soon as it is
        // added, before the floor and machine exist.
        world.BeginBuild();
        room = world.CreateObject("Room");
        surface = room->AddComponent<NavMeshSurface>();
        // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0.
        floor = Box("Floor", room, Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20), kFloorLayer);
        // Two metres high and centred at y = 1, so it stands on the floor.
        machine = Box("Machine", room, Vec3(0, 1, 0), Vec3(4, 2, 4), kObstacleLayer);
        world.EndBuild();  // the surface builds on Awake, once the room is complete
    }

    GameObject* Box(const std::string& name, GameObject* parent, Vec3 position, Vec3 size,
                    int layer, Vec3 eulerDegrees = Vec3(0.0f)) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        o->transform().SetRotation(QuatFromEulerDegrees(eulerDegrees));
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->layer = layer;
        return o;
    }

    NavMesh& mesh() { return surface->navMesh(); }
};

TEST_F(NavMeshTest, ProbeHeights) {
    ASSERT_TRUE(surface->lastBuildStatus().ok()) << surface->lastBuildStatus().message();
    // Two points on open floor, one inside the machine, and two within the agent radius of an
    // edge: 0.1 from the machine's side and 0.1 from the room's border.
    for (Vec3 p : {Vec3(5, 0, 5), Vec3(-8, 0, 8), Vec3(0, 0, 0), Vec3(2.1f, 0, 0), Vec3(9.9f, 0, 0)}) {
        auto n = mesh().FindNearest(p, Vec3(4, 4, 4));
        if (n) printf("%g %g %g -> %g %g %g\n", p.x, p.y, p.z, n->x, n->y, n->z);
    }
    printf("polys %d\n", mesh().polygonCount()); DumpMesh(mesh());
    printf("move %g\n", mesh().MoveAlongSurface(Vec3(-6, 0, 0), Vec3(0, 0, 0)).x);
    printf("move %g\n", mesh().MoveAlongSurface(Vec3(5, 0, 5), Vec3(30, 0, 5)).x);
    // The straight line at z = 1 runs into the machine, which reaches from z = -2 to 2.
    printf("move %g %g\n", mesh().MoveAlongSurface(Vec3(-6, 0, 1), Vec3(6, 0, 1)).x, mesh().MoveAlongSurface(Vec3(-6, 0, 1), Vec3(6, 0, 1)).z);
    std::vector<Vec3> c;
    bool partial = false;
    printf("path %d\n", mesh().FindPath(Vec3(-6, 0, 0), Vec3(6, 0, 0), c, &partial));
    for (auto& v : c) printf("  %g %g %g\n", v.x, v.y, v.z);
}

}  // namespace
}  // namespace platform
