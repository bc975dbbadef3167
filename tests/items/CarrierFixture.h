// Worlds for the tests of the player, its movement and the carry visuals: level snippets loaded
// through LevelLoader::LoadJson (so the configuration fields are exercised as a level file sets
// them) on the shared world fixture, with the GameVariables object that saved levels need.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "WorldFixture.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/base/Math.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "support/Near.h"

namespace gf::test {

using platform::Quat;
using platform::Vec3;
using Json = nlohmann::json;

class CarrierTest : public WorldFixture {
  protected:
    // Loads the objects of a level snippet; the test stops if they do not load.
    void Load(const Json& objects) {
        WorldFixture::Load(Json{{"objects", objects}}, "carrier-test.json");
    }
    void Load(const char* objectsText) { Load(Json::parse(objectsText)); }
};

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
