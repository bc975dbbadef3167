// Small scenes for the money and bank tests, loaded from level documents as the game loads them:
// the GameVariables, a note template and an effect template, a player on a moving body that walks
// in and out of trigger zones, and machines from the machine fixture. The preferences live in a
// store the test keeps, so a new world on the same store is a restarted game.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "production/MachineFixture.h"

namespace gf::money_test {

using nlohmann::json;
using platform::Vec3;

using test::kFrame;
const Vec3 kOutside(20, 0, 0);

inline json NoteTemplate() {
    return {{"name", "Note"},
            {"components", {{{"type", "CollectableItem"}, {"_size", 0.05}}, {{"type", "Money"}}}}};
}

inline json FxTemplate() {
    return {{"name", "Fx"}, {"components", {{{"type", "ParticleEffect"}, {"playOnAwake", true}}}}};
}

// The player: a 1 m box body with its pile "Back" and its two saved levels.
inline json PlayerObject(Vec3 at = kOutside) {
    const auto level = [](const char* name, const char* key) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "SaveableVariable"}, {"_valueName", key}, {"_maxValue", 0}}}}};
    };
    return {{"name", "Player"},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "Body"}},
              {{"type", "BoxCollider"}},
              {{"type", "NavAgent"}},  // off any mesh: the test moves the body freely
              {{"type", "AgentMover"}},
              {{"type", "Player"},
               {"_mover", "."},
               {"itemsStack", "./Back"},
               {"_speedLevel", "./SpeedLevel"},
               {"_speedByLevelValues", {4}},
               {"_powerLevel", "./PowerLevel"},
               {"_powerByLevelValues", {5}}}}},
            {"children",
             {{{"name", "Back"}, {"components", {{{"type", "ItemsStack"}}}}},
              level("SpeedLevel", "PlayerSpeed"),
              level("PowerLevel", "PlayerPower")}}};
}

// A 2 m trigger box at the origin carrying `zone`, with `children`.
inline json ZoneObject(const std::string& name, json zone, json children = json::array()) {
    return {
        {"name", name},
        {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}, zone}},
        {"children", children}};
}

// `count` note models "Note0" … spread along x, and a "Glow".
inline json HeapChildren(int count) {
    json children = json::array();
    for (int i = 0; i < count; ++i)
        children.push_back({{"name", "Note" + std::to_string(i)}, {"position", {0.1 * i, 0, 0}}});
    children.push_back({{"name", "Glow"}});
    return children;
}

inline json HeapPaths(int count) {
    json paths = json::array();
    for (int i = 0; i < count; ++i)
        paths.push_back("./Note" + std::to_string(i));
    return paths;
}

class MoneySceneTest : public test::WorldFixture {
  protected:
    // A new game on the kept store: the GameVariables, then `objects` in this order.
    void StartGame(json objects) {
        RestartWorld();
        json all = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}}};
        for (json& o : objects)
            all.push_back(std::move(o));
        Load({{"templates", {{"Note", NoteTemplate()}, {"Fx", FxTemplate()}}}, {"objects", all}});
    }

    // Top-level objects named `name` (the effects made from a template).
    int CountRoots(const std::string& name) const {
        int count = 0;
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            count += world.root(i).name() == name ? 1 : 0;
        return count;
    }

    int Coins() const { return GameVariables::RequireInstance().CoinsCount(); }
    void WalkTo(Vec3 at) { Obj("Player").transform().SetPosition(at); }
    double Now() const { return world.time().time(); }
};

}  // namespace gf::money_test
