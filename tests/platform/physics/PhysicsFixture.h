// A small world for the physics tests: trigger zones and moving crates whose components write
// what they hear into one log, and a hand-stepped frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace platform::physics_test {

using Log = std::vector<std::string>;

// Writes "<its object> <what> <the other object>" for every trigger report and press it hears, and
// can run an action once when it enters or leaves.
struct Recorder : Component {
    Log* log = nullptr;
    std::function<void(Collider& other)> onEnter;
    std::function<void(Collider& other)> onExit;

    void OnTriggerEnter(Collider& other) override {
        Write("enter", other);
        if (onEnter)
            std::exchange(onEnter, nullptr)(other);
    }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override {
        Write("exit", other);
        if (onExit)
            std::exchange(onExit, nullptr)(other);
    }
    void OnPress() override { log->push_back(gameObject().name() + " pressed"); }
    void Write(const char* what, Collider& other) {
        log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};
class PhysicsFixture : public ::testing::Test {
  protected:
    World world;
    Log log;

    Recorder* Listen(GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // A static trigger box.
    GameObject* Zone(const std::string& name, Vec3 position, Vec3 size = Vec3(2.0f)) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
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
        o->AddComponent<Body>();
        o->AddComponent<SphereCollider>();
        Listen(o);
        return o;
    }
    void Step() { world.Step(0.02f); }
    Log Take() { return std::exchange(log, {}); }
};
}  // namespace platform::physics_test
