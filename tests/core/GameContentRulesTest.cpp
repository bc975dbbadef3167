// The shipped level against the rules its component types declare: every field that a type
// declares Required or NonEmpty, taken out of the level in turn, fails the load with one line
// naming the field, and nothing wakes with it missing. Which fields those are comes from the
// component registry, not from a list kept here; the level's files are copied aside and edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Cat.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/MemoryPrefsStore.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Every level file of the game, by its path under content/.
std::map<fs::path, Json> ReadContent(const fs::path& dir) {
    std::map<fs::path, Json> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            files[fs::relative(entry.path(), dir)] = Json::parse(in, nullptr, true, true);
        }
    }
    return files;
}

// Calls `visit(type, fields)` for every set of component fields in `node`: a component entry
// ({"type": T, ...}) and an override ("overrides": {"Child/T": {...}}).
void ForEachFieldSet(Json& node, const std::function<void(const std::string&, Json&)>& visit) {
    if (node.is_array()) {
        for (Json& element : node)
            ForEachFieldSet(element, visit);
        return;
    }
    if (!node.is_object())
        return;
    if (const auto type = node.find("type");
        type != node.end() && type->is_string() &&
        platform::ComponentRegistry::Instance().Find(type->get<std::string>()))
        visit(type->get<std::string>(), node);
    if (const auto overrides = node.find("overrides"); overrides != node.end()) {
        for (auto& [key, fields] : overrides->items()) {
            const std::string type = key.substr(key.rfind('/') + 1);
            if (fields.is_object() && platform::ComponentRegistry::Instance().Find(type))
                visit(type, fields);
        }
    }
    for (auto& [key, value] : node.items()) {
        if (key != "overrides")
            ForEachFieldSet(value, visit);
    }
}

bool DeclaresRule(const platform::ComponentRegistry::Type& type, const std::string& field) {
    for (const platform::FieldInfo& info : type.fields) {
        if (info.name == field)
            return info.rule.required || info.rule.nonEmpty;
    }
    return false;
}

TEST(GameContentRulesTest, EveryRequiredOrNonEmptyFieldTakenOutFailsTheLoadWithOneLine) {
    const fs::path content = test::Cat(GF_SOURCE_DIR, "/content");
    std::map<fs::path, Json> files = ReadContent(content);

    // (type, field) for each field with a rule that the level sets somewhere.
    std::set<std::pair<std::string, std::string>> ruled;
    for (auto& [path, document] : files) {
        ForEachFieldSet(document, [&](const std::string& type, Json& fields) {
            const auto* registered = platform::ComponentRegistry::Instance().Find(type);
            for (const auto& item : fields.items()) {
                if (DeclaresRule(*registered, item.key()))
                    ruled.emplace(type, item.key());
            }
        });
    }
    // The shipped level sets a good many of them; an empty table would prove nothing.
    ASSERT_GT(ruled.size(), 50u);

    // One folder per process: two test runs on one machine must not write each other's copy.
    const fs::path copy =
        fs::path(::testing::TempDir()) / ("content_rules_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    for (const auto& [type, field] : ruled) {
        SCOPED_TRACE(type + "." + field);
        // The level with the field gone from every component of that type.
        for (auto [path, document] : files) {
            ForEachFieldSet(document, [&](const std::string& t, Json& fields) {
                if (t == type)
                    fields.erase(field);
            });
            fs::create_directories((copy / path).parent_path());
            std::ofstream(copy / path) << document.dump();
        }
        platform::World world;
        world.log().SetEcho(false);
        world.SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
        const platform::Status status =
            platform::LevelLoader::LoadFile(world, (copy / "game.json").string());
        ASSERT_FALSE(status.ok()) << "loads without " << type << "." << field;
        EXPECT_EQ(status.message().find('\n'), std::string::npos) << status.message();
        EXPECT_NE(status.message().find(type + "." + field), std::string::npos) << status.message();
        EXPECT_EQ(world.rootCount(), 0u);
    }
    fs::remove_all(copy);
}

// The run-wide objects live under the top-level "Game" of content/game.json. Without the whole of
// it, or without any one of them, the level either fails to load with one line naming a component
// and what it needs, or (when nothing declares a need of it) loads and plays.
TEST(GameContentRulesTest, EachRunWideObjectTakenOutFailsTheLoadNamingWhatNeedsItOrPlaysOn) {
    const fs::path content = test::Cat(GF_SOURCE_DIR, "/content");
    const std::map<fs::path, Json> files = ReadContent(content);
    const Json& game = files.at("game.json");
    const auto isGame = [](const Json& entry) { return entry.value("name", "") == "Game"; };
    const auto it = std::find_if(game["objects"].begin(), game["objects"].end(), isGame);
    ASSERT_NE(it, game["objects"].end());
    const std::size_t runWideObjects = it->at("children").size();
    ASSERT_GT(runWideObjects, 0u);

    const fs::path copy =
        fs::path(::testing::TempDir()) / ("content_run_wide_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    int failed = 0;
    // -1: the whole Game object; else one child of it.
    for (int child = -1; child < static_cast<int>(runWideObjects); ++child) {
        for (auto [path, document] : files) {
            if (path == "game.json") {
                Json& objects = document["objects"];
                Json& entry = *std::find_if(objects.begin(), objects.end(), isGame);
                if (child < 0)
                    objects.erase(std::find_if(objects.begin(), objects.end(), isGame));
                else
                    entry["children"].erase(static_cast<std::size_t>(child));
            }
            fs::create_directories((copy / path).parent_path());
            std::ofstream(copy / path) << document.dump();
        }
        SCOPED_TRACE(child < 0 ? std::string("Game")
                               : it->at("children")[child].value("name", "?"));
        platform::World world;
        world.log().SetEcho(false);
        world.SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
        const platform::Status status =
            platform::LevelLoader::LoadFile(world, (copy / "game.json").string());
        if (!status.ok()) {
            ++failed;
            EXPECT_EQ(status.message().find('\n'), std::string::npos) << status.message();
            EXPECT_NE(status.message().find(": needs a run-wide "), std::string::npos)
                << status.message();
            continue;
        }
        for (int frame = 0; frame < 60; ++frame)
            world.Step(1.0f / 60.0f);
    }
    // At least the whole Game and GameVariables are needed.
    EXPECT_GE(failed, 2);
    fs::remove_all(copy);
}

}  // namespace
}  // namespace gf
