/*
 * Loads one broad level and checks what then stands in the world: the object tree, field values,
 * resolved references, template instances and the moment hooks run. The fixture resets the global
 * tally and loads that level into a new world before each of its tests, so a test may change the
 * world freely. The expected counts, paths and values are taken from the level text, so a change
 * there has to be followed in the tests. Two tests do without the fixture, one because it needs
 * another level and one because its load must happen inside a build that is already open.
 */
#include "platform/level/LevelLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace platform {
namespace {

using fixture::Dye;
using fixture::LoaderCrate;
using fixture::LoaderGadget;
using fixture::Tally;
using fixture::tally;

// Four entries carry a gadget: Factory, Box, Coin1 and Painted. Box lies under the inactive Belt,
// so three of them wake on load. Adding an object or a gadget here shifts the counts in several
// tests.
constexpr const char* kFactoryLevel = R"({
  "templates": {
    "Coin": { "name": "Coin", "scale": 0.5,
      "components": [{ "type": "LoaderGadget", "_label": "coin", "_anchor": "./Sparkle",
                       "_stops": ["~", "~/Sparkle"] }],
      "children": [{ "name": "Sparkle" }] }
  },
  "objects": [
    { "name": "Factory", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [{ "type": "LoaderGadget", "enabled": false,
        "_count": -7, "_speed": 2.5, "_weight": 0.25, "_loud": true, "_label": "main",
        "_offset": [1, 0, -1], "_tilt": [0, 0, 0.7071068, 0.7071068], "_dye": "BLUE",
        "_steps": [3, 1, 2], "_tier": { "level": 2, "price": 9.5 },
        "_tiers": [{ "level": 1 }, { "price": 4 }],
        "_anchor": "Factory/Belt", "_crate": "./Belt/Box", "_holder": "/Factory/Belt/Box",
        "_spawn": "Coin", "_stops": [".", "./Belt", "~/Belt/Box"] }],
      "children": [{ "name": "Belt", "active": false,
        "children": [{ "name": "Box", "rotation": [0, 0, 0, 2],
          "components": [{ "type": "LoaderCrate", "_capacity": 4 },
                         { "type": "LoaderGadget", "_anchor": "..", "_crate": "../Box",
                           "_stops": ["../..", "~"] }] }] }] },
    { "name": "Coin1", "template": "Coin", "position": [4, 0, 0],
      "overrides": { "LoaderGadget": { "_label": "gold", "_anchor": null,
                                         "_stops": ["./Extra", "~", "./Sparkle"] } },
      "children": [{ "name": "Extra" }] },
    { "name": "Painted", "components": [{ "type": "LoaderGadget", "_dye": 1, "_anchor": "Factory" }] }
  ]
})";

// parse() throws on malformed text, so a slip in a test's JSON shows up as an exception and not as
// a failed Status. The name "level.json" is what error messages begin with.
Status Load(World& world, const char* text) {
    return LevelLoader::LoadJson(world, nlohmann::json::parse(text), "level.json");
}

// Throws because the ASSERT macros of GoogleTest work only in functions that return void. The
// exception ends the test and is reported as its failure, so callers can use the reference without
// a check.
LoaderGadget& GadgetOf(const World& world, const char* path) {
    GameObject* object = world.Find(path);
    LoaderGadget* gadget = object ? object->GetComponent<LoaderGadget>() : nullptr;
    if (!gadget)
        throw std::runtime_error(std::string("no gadget at ") + path);
    return *gadget;
}

bool Near(const Vec3& a, const Vec3& b) {
    return glm::distance(a, b) < 1e-4f;
}
bool SameRotation(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the abs. For unit quaternions the dot product is the
    // cosine of half the angle between them, so this limit accepts a difference of about half a
    // degree.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class LevelLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tally is shared by all tests of the program, so it would otherwise still hold the
        // counts of the one before.
        tally = {};
        const Status status = Load(world, kFactoryLevel);
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // level as loaded.
        ASSERT_TRUE(status.ok()) << status.message();
    }
    World world;
};

TEST_F(LevelLoaderTest, BuildsTheTreeWithNamesActiveFlagsAndTransforms) {
    ASSERT_EQ(world.rootCount(), 3u) << "the template check leaves nothing behind";
    // Factory, Belt and Box, then Coin1 with Sparkle from its template and its own Extra, then
    // Painted.
    EXPECT_EQ(world.objectCount(), 7u);
    const Transform& factory = world.Find("Factory")->transform();
    EXPECT_TRUE(Near(factory.localPosition(), Vec3(1, 2, 3)));
    EXPECT_TRUE(SameRotation(factory.localRotation(), QuatFromEulerDegrees(Vec3(0, 90, 0))));
    EXPECT_TRUE(Near(factory.localScale(), Vec3(2)));

    GameObject* box = world.Find("Factory/Belt/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(world.Find("Factory/Belt")->activeSelf());
    // Box's own flag is untouched; it is inactive only through Belt above it.
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FALSE(box->activeInHierarchy());
    EXPECT_TRUE(SameRotation(box->transform().localRotation(), IdentityQuat()));
    EXPECT_EQ(box->GetComponent<LoaderCrate>()->_capacity, 4);
}

TEST_F(LevelLoaderTest, LoadsFieldsOfEveryType) {
    const LoaderGadget& g = GadgetOf(world, "Factory");
    EXPECT_FALSE(g.enabled());
    EXPECT_EQ(g._count, -7);
    EXPECT_EQ(g._speed, 2.5f);
    EXPECT_EQ(g._weight, 0.25);
    EXPECT_TRUE(g._loud);
    EXPECT_EQ(g._label, "main");
    EXPECT_TRUE(Near(g._offset, Vec3(1, 0, -1)));
    // The file lists x, y, z, w: a quarter turn about z, which takes the x axis to the y axis.
    // Read with w first, the same numbers would be a half turn and give (-1, 0, 0).
    EXPECT_TRUE(Near(g._tilt * Vec3(1, 0, 0), Vec3(0, 1, 0)));
    EXPECT_EQ(g._dye, Dye::BLUE);
    EXPECT_EQ(g._steps, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(g._tier.level, 2);
    EXPECT_EQ(g._tier.price, 9.5f);
    ASSERT_EQ(g._tiers.size(), 2u);
    EXPECT_EQ(g._tiers[0].level, 1);
    // Each tier in the list leaves out one field, and the one left out keeps the default of Tier.
    EXPECT_EQ(g._tiers[0].price, 0.0f);
    EXPECT_EQ(g._tiers[1].price, 4.0f);
    EXPECT_EQ(g._spawn, world.FindTemplate("Coin"));
    EXPECT_EQ(GadgetOf(world, "Painted")._dye, Dye::RED) << "an enum also loads by number";
    EXPECT_EQ(GadgetOf(world, "Painted")._count, 3) << "missing fields keep the class default";
}

TEST_F(LevelLoaderTest, ResolvesEveryPathForm) {
    const LoaderGadget& g = GadgetOf(world, "Factory");
    GameObject* box = world.Find("Factory/Belt/Box");
    // A path that starts with a name, with or without a leading slash, begins at the roots of the
    // world; one that starts with a dot begins at the gadget's own object.
    EXPECT_EQ(g._anchor, world.Find("Factory/Belt"));
    EXPECT_EQ(g._crate, box->GetComponent<LoaderCrate>());
    ASSERT_NE(g._holder, nullptr);
    // Holder is a separate base of LoaderCrate, so the reference must be converted to that base
    // and not just copied from a Component pointer. The virtual call gives 4 only if that was
    // done.
    EXPECT_EQ(g._holder->Capacity(), 4);
    EXPECT_EQ(g._stops,
              (std::vector<GameObject*>{world.Find("Factory"), world.Find("Factory/Belt"), box}));

    const LoaderGadget& inner = GadgetOf(world, "Factory/Belt/Box");
    EXPECT_EQ(inner._anchor, world.Find("Factory/Belt"));
    // "../Box" climbs to Belt and comes back down to the gadget's own object.
    EXPECT_EQ(inner._crate, box->GetComponent<LoaderCrate>());
    EXPECT_EQ(inner._stops,
              (std::vector<GameObject*>{world.Find("Factory"), world.Find("Factory")}))
        << "\"../..\" climbs two levels; \"~\" is the top-level object";
}

TEST_F(LevelLoaderTest, ATemplatedEntryReplacesTheTransformOverridesFieldsAndAddsChildren) {
    GameObject* coin = world.Find("Coin1");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(Near(coin->transform().localPosition(), Vec3(4, 0, 0)));
    EXPECT_TRUE(Near(coin->transform().localScale(), Vec3(0.5f))) << "the template's scale stays";
    // The template's children come first and those of the entry are added after them.
    ASSERT_EQ(coin->childCount(), 2u);
    EXPECT_EQ(coin->child(0).name(), "Sparkle");
    EXPECT_EQ(coin->child(1).name(), "Extra");

    const LoaderGadget& g = GadgetOf(world, "Coin1");
    EXPECT_EQ(g._label, "gold");
    EXPECT_EQ(g._anchor, nullptr) << "the override's null replaces the template's reference";
    // The override replaces the whole list of two. "./Extra" exists only in this entry, not in the
    // template, so override paths must be resolved after the added children are in place.
    EXPECT_EQ(g._stops, (std::vector<GameObject*>{world.Find("Coin1/Extra"), coin,
                                                  world.Find("Coin1/Sparkle")}));
}

TEST(LevelLoaderOverrides, AKeyWithAPathOverridesAComponentInsideTheInstance) {
    World world;
    // In an override key the last part is the component type, and what stands before it is the
    // path from the instance's root to the object.
    const Status status = Load(world, R"({
      "templates": { "Kiosk": { "children": [{ "name": "Till", "children": [{ "name": "Drawer",
          "components": [{ "type": "LoaderGadget", "_label": "plain", "_count": 1 }] }] }] } },
      "objects": [{ "name": "Kiosk2", "template": "Kiosk",
                    "overrides": { "Till/Drawer/LoaderGadget": { "_label": "gold", "_anchor": ".." } } },
                  { "name": "Kiosk3", "template": "Kiosk" }]
    })");
    ASSERT_TRUE(status.ok()) << status.message();
    const LoaderGadget& changed = GadgetOf(world, "Kiosk2/Till/Drawer");
    EXPECT_EQ(changed._label, "gold");
    EXPECT_EQ(changed._count, 1) << "fields the override does not name keep the template's value";
    EXPECT_EQ(changed._anchor, world.Find("Kiosk2/Till")) << "paths start at the overridden object";
    // The override belongs to Kiosk2 alone; the template and its other instances keep their value.
    EXPECT_EQ(GadgetOf(world, "Kiosk3/Till/Drawer")._label, "plain");
}

TEST_F(LevelLoaderTest, InstancesOfATemplatePointIntoThemselves) {
    const Template* coin = world.FindTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    const Quat turn = QuatFromEulerDegrees(Vec3(0, 45, 0));
    GameObject* placed = world.Instantiate(*coin, Vec3(10, 0, 5), turn);
    GameObject* factory = world.Find("Factory");
    // With only a parent given, the instance keeps the template's local position, which is zero
    // here.
    GameObject* child = world.Instantiate(*coin, factory);
    GameObject* placedChild = world.Instantiate(*coin, Vec3(-3, 1, 0), turn, factory);

    EXPECT_EQ(placed->parent(), nullptr);
    EXPECT_TRUE(Near(placed->transform().position(), Vec3(10, 0, 5)));
    EXPECT_TRUE(SameRotation(placed->transform().rotation(), turn));
    EXPECT_EQ(child->parent(), factory);
    EXPECT_TRUE(Near(child->transform().localPosition(), Vec3(0)));
    EXPECT_EQ(placedChild->parent(), factory);
    // The position given is in world space even with a parent. Factory is moved, turned and scaled
    // by 2, so a local reading of the same numbers would end up elsewhere.
    EXPECT_TRUE(Near(placedChild->transform().position(), Vec3(-3, 1, 0)));
    EXPECT_TRUE(SameRotation(placedChild->transform().rotation(), turn));

    // Two of the three hang below Factory, yet "~" in a template's own fields still means the root
    // of the instance and not the top-level object above it.
    for (GameObject* instance : {placed, child, placedChild}) {
        const LoaderGadget& g = *instance->GetComponent<LoaderGadget>();
        EXPECT_EQ(g._label, "coin");
        EXPECT_EQ(g._anchor, instance->FindChild("Sparkle"));
        EXPECT_EQ(g.anchorAtAwake, g._anchor);
        EXPECT_EQ(g._stops, (std::vector<GameObject*>{instance, instance->FindChild("Sparkle")}));
    }
}

TEST_F(LevelLoaderTest, AwakeRunsOnceAfterReferencesAreSet) {
    // Factory (disabled components wake too), Coin1 and Painted; Box's hierarchy is inactive and
    // the template's check never wakes.
    EXPECT_EQ(tally.awakes, 3);
    EXPECT_EQ(tally.destroys, 0);
    for (const char* path : {"Factory", "Painted"}) {
        EXPECT_EQ(GadgetOf(world, path).anchorAtAwake, GadgetOf(world, path)._anchor) << path;
    }

    world.Find("Factory/Belt")->SetActive(true);
    // The second step shows that Box, awake after the first, does not wake again.
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(tally.awakes, 4);
    EXPECT_EQ(GadgetOf(world, "Factory/Belt/Box").anchorAtAwake, world.Find("Factory/Belt"));
}

TEST_F(LevelLoaderTest, InstantiateThrowsWhenAnAbsolutePathNoLongerFindsAnything) {
    // The load succeeds because "Painted" is still there when the template is checked. The path is
    // looked up again for each instance, which is what fails further down.
    const Status status = Load(world, R"({"templates": {"Tag": {
        "components": [{"type": "LoaderGadget", "_anchor": "Painted"}]}}})");
    ASSERT_TRUE(status.ok()) << status.message();
    world.Destroy(world.Find("Painted"));
    world.FlushDestroyed();
    // Taken after the flush, so that the end of Painted's own gadget is already in the counts
    // compared below.
    const Tally before = tally;
    const std::size_t objects = world.objectCount();

    try {
        world.Instantiate(*world.FindTemplate("Tag"), world.Find("Factory"));
        ADD_FAILURE() << "instantiated";
    } catch (const LevelError& e) {
        // The template gives no name, so the instance is called by its key, "Tag". The message
        // still carries the name of the file the template came from.
        EXPECT_STREQ(e.what(),
                     "level.json: Factory/Tag: LoaderGadget._anchor: no object at \"Painted\"");
    }
    // Clears what is left of the half-built instance, so the object count must be back at its
    // earlier value.
    world.FlushDestroyed();
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(tally.awakes, before.awakes);
    EXPECT_EQ(tally.destroys, before.destroys) << "what never woke is not told of its end";
}

// A load inside a build of the caller's: nothing wakes until that build ends, and the objects the
// load throws away (template checks, a failed file) leave the build.
TEST(LevelLoaderNestingTest, ALoadInsideABuildWakesWhenThatBuildEnds) {
    tally = {};
    World world;
    // The outer build has to be open before the first load, which is why this test cannot use the
    // fixture.
    world.BeginBuild();
    EXPECT_TRUE(Load(world, kFactoryLevel).ok());
    // "Late" fails on its reference and not on its form, so there is an object to take out of the
    // open build again.
    EXPECT_FALSE(Load(world, R"({"objects": [{"name": "Late", "components": [
        {"type": "LoaderGadget", "_anchor": "./Nowhere"}]}]})")
                     .ok());
    EXPECT_EQ(tally.awakes, 0);
    world.EndBuild();
    // The three gadgets of the first load that are active in the hierarchy; the one on "Late" is
    // not among them.
    EXPECT_EQ(tally.awakes, 3);
    EXPECT_EQ(world.Find("Late"), nullptr);
}

}  // namespace
}  // namespace platform
