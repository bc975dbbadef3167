// Worlds for the tests of the player, its movement and the carry visuals: level snippets loaded
// through LevelLoader::LoadJson (so the configuration fields are exercised as a level file sets
// them), an in-memory preferences store with the GameVariables that saved levels need, lookups by
// object path and frames of an exact length.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/base/Math.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"

namespace gf::test {

using platform::Quat;
using platform::Vec3;
using Json = nlohmann::json;

// One frame: a power of two, so that frame times add up exactly.
constexpr float kStep = 1.0f / 64.0f;

class CarrierTest : public ::testing::Test {
  protected:
    CarrierTest() {
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        store = prefs.get();
        world.SetPrefs(std::move(prefs));
    }

    void SetUp() override {
        ASSERT_EQ(GameVariables::Instance(), nullptr) << "an earlier test left its GameVariables";
    }

    // Loads the objects of a level snippet; the test stops if they do not load.
    void Load(const Json& objects) {
        const platform::Status status =
            platform::LevelLoader::LoadJson(world, Json{{"objects", objects}}, "carrier-test.json");
        ASSERT_TRUE(status.ok()) << status.message();
    }
    void Load(const char* objectsText) { Load(Json::parse(objectsText)); }

    platform::GameObject& Obj(const std::string& path) const {
        platform::GameObject* object = world.Find(path);
        if (object == nullptr)
            throw std::runtime_error("no object " + path);
        return *object;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* component = Obj(path).GetComponent<T>();
        if (component == nullptr)
            throw std::runtime_error("no such component on " + path);
        return *component;
    }

    void Frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i)
            world.Step(seconds);
    }

    platform::World world;
    platform::MemoryPrefsStore* store = nullptr;
};

// Positions compared within a thousandth.
inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected,
                                       float tolerance = 1e-3f) {
    if (glm::length(actual - expected) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}
// Rotations compared by the angle between them, within a tenth of a degree.
inline ::testing::AssertionResult Near(const Quat& actual, const Quat& expected) {
    const float angle =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(actual, expected)))));
    if (angle < 0.1f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// The run-wide values that saved levels are written through.
inline Json GameVariablesObject() {
    return {{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}};
}

// An 8 × 8 floor with its top at y = 0 and a navigation mesh, and one wall, 1 m thick and 4 m
// long, across x = 2 … 3.
inline Json FloorWithWall() {
    return {
        {"name", "Ground"},
        {"components", {{{"type", "NavMeshSurface"}, {"floorLayers", 1}, {"obstacleLayers", 2}}}},
        {"children",
         {{{"name", "Floor"},
           {"position", {0, -0.1, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {8, 0.2, 8}}, {"layer", 0}}}}},
          {{"name", "Wall"},
           {"position", {2.5, 1, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {1, 2, 4}}, {"layer", 1}}}}}}}};
}

inline Quat Yaw(float degrees) {
    return platform::QuatFromEulerDegrees(Vec3(0.0f, degrees, 0.0f));
}

}  // namespace gf::test
