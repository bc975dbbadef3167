// The shipped level's models: the content's models folder loads, and every renderer of the level
// that draws a model names one of them, so that none falls back to a plain box.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WorldFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/scene/GameObject.h"

namespace gf {
namespace {

void CollectModelNames(const platform::GameObject& object, const std::string& path,
                       std::set<std::pair<std::string, std::string>>& out) {
    const std::string here = path.empty() ? object.name() : path + "/" + object.name();
    if (const auto* r = object.GetComponent<platform::MeshRenderer>()) {
        if (r->mesh == platform::MeshKind::Model)
            out.insert({r->model, here});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectModelNames(object.child(i), here, out);
}

class GameModelsTest : public test::WorldFixture {};

TEST_F(GameModelsTest, EveryModelTheLevelDrawsIsInTheContentsModelsFolder) {
    platform::ModelLibrary models;
    const platform::Status loaded =
        models.LoadFolder(std::string(GF_SOURCE_DIR) + "/content/models");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    ASSERT_GT(models.size(), 0u);

    LoadGame();
    std::set<std::pair<std::string, std::string>> used;  // model, the object drawing it
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        CollectModelNames(world.root(i), "", used);
    ASSERT_GT(used.size(), 10u) << "the rooms draw their machines, walls and props with models";
    for (const auto& [model, object] : used)
        EXPECT_NE(models.Find(model), nullptr) << object << " draws the unknown model " << model;
}

}  // namespace
}  // namespace gf
