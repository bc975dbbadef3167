// The room the navigation agent and path driver tests walk in: a 20 x 20 floor (top at y = 0,
// edges at +-10) with a 4 x 4 x 2 machine in the middle, baked when the room is built.
#pragma once

#include <cmath>
#include <string>

#include "platform/app/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "support/Frame.h"

namespace platform::navtest {

using gf::test::kFrame;
constexpr float kMeshRadius = 0.4f;  // the surface's agent radius

inline float Across(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How far a point is, across the floor, from the machine's footprint (0 inside it).
inline float GapToMachine(const Vec3& p) {
    return std::hypot(std::fmax(std::fabs(p.x) - 2.0f, 0.0f),
                      std::fmax(std::fabs(p.z) - 2.0f, 0.0f));
}

struct NavRoom {
    World world;
    GameObject* root = nullptr;
    GameObject* machine = nullptr;
    NavMeshSurface* surface = nullptr;

    explicit NavRoom(bool bake = true) {
        world.BeginBuild();
        root = world.CreateObject("Room");
        surface = root->AddComponent<NavMeshSurface>();
        surface->buildOnAwake = bake;
        Box("Floor", Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20), 0);
        machine = Box("Machine", Vec3(0, 1, 0), Vec3(4, 2, 4), 1);
        world.EndBuild();
    }

    GameObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer) {
        GameObject* o = world.CreateObject(name, root);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->layer = layer;
        return o;
    }

    NavAgent* Agent(const std::string& name, Vec3 at) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        return o->AddComponent<NavAgent>();
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.Step(kFrame);
    }
};

}  // namespace platform::navtest
