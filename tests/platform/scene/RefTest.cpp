// Component handles: a Ref<T> resolves to its component while it lives, to nothing once the
// component is removed or its object goes, and never to whatever later takes its slot. Level files
// fill them from object paths like pointer fields.
#include "platform/scene/Ref.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

using fixture::Holder;
using fixture::LoaderCrate;

class Beacon : public Component {};
// Derives from Beacon so that a handle to the base class can be made from one to the derived
// class.
class Lamp : public Beacon {};

// Keeps what it refers to by handle, as game components do.
class HandleKeeper : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        // The strings are the keys used in level files, underscore included, and they appear in
        // the load errors too.
        f("_crate", &HandleKeeper::_crate);
        f("_holder", &HandleKeeper::_holder);
        f("_anchor", &HandleKeeper::_anchor);
    }
    Ref<LoaderCrate> _crate;
    Ref<Holder> _holder;
    // Names an object and not a component, so a path can fill it whatever components that object
    // has.
    ObjectId _anchor;
};
// Registration lets a level file create the component by its "type" name.
GF_REGISTER_COMPONENT(HandleKeeper);

TEST(RefTest, AnEmptyRefNamesNothingAndResolvesToNothing) {
    World world;
    world.CreateObject("a")->AddComponent<Beacon>();  // slot 0 is taken
    const Ref<Beacon> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(world.Resolve(none), nullptr);
    EXPECT_EQ(world.Resolve(Ref<Beacon>(nullptr)), nullptr);
}

// Each row schedules a different end, and the handle must give nothing both before and after the
// step that carries it out.
TEST(RefTest, ARefResolvesUntilItsComponentOrAnObjectAboveItIsScheduledToGo) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject& parent, GameObject& object, Beacon&)> end;
    };
    const Case cases[] = {
        {"the component removed alone",
         [](World& w, GameObject&, GameObject&, Beacon& b) { w.Destroy(&b); }},
        {"its object destroyed",
         [](World& w, GameObject&, GameObject& o, Beacon&) { w.Destroy(&o); }},
        {"the parent destroyed",
         [](World& w, GameObject& p, GameObject&, Beacon&) { w.Destroy(&p); }},
    };
    for (const Case& c : cases) {
        // A world per case keeps one row's destruction from affecting the next.
        World world;
        GameObject* parent = world.CreateObject("parent");
        GameObject* object = world.CreateObject("object", parent);
        Beacon* beacon = object->AddComponent<Beacon>();
        // A second component of the same type on the same object shows whether only the named one
        // went.
        Beacon* sibling = object->AddComponent<Beacon>();
        const Ref<Beacon> ref(beacon);
        const Ref<Beacon> siblingRef(sibling);
        EXPECT_TRUE(ref) << c.what;
        EXPECT_EQ(world.Resolve(ref), beacon) << c.what;

        c.end(world, *parent, *object, *beacon);
        EXPECT_EQ(world.Resolve(ref), nullptr) << c.what << ", before the destruction point";
        world.Step(0.02f);
        EXPECT_EQ(world.Resolve(ref), nullptr) << c.what << ", after it";
        EXPECT_EQ(ref.Get(world), nullptr) << c.what;
        // In the first row both sides are true, since the object and the sibling stay; in the
        // other two both are false.
        EXPECT_EQ(world.Resolve(siblingRef) != nullptr, world.Find("parent/object") != nullptr)
            << c.what << ": the sibling lives exactly as long as its object";
    }
}

TEST(RefTest, AReusedSlotAnswersOnlyTheRefOfItsNewComponent) {
    World world;
    GameObject* object = world.CreateObject("object");
    const Ref<Beacon> first(object->AddComponent<Beacon>());
    world.Destroy(world.Resolve(first));
    // Carries out the scheduled removal now, without running a frame, so the next component is
    // added after the first is really gone.
    world.FlushDestroyed();

    Beacon* second = object->AddComponent<Beacon>();
    const Ref<Beacon> secondRef(second);
    // Both handles were made from a Beacon on the same object, yet they must not compare equal.
    EXPECT_FALSE(first == secondRef);
    EXPECT_EQ(world.Resolve(first), nullptr);
    EXPECT_EQ(world.Resolve(secondRef), second);
}

TEST(RefTest, ARefMadeFromAComponentAlreadyGoingNeverResolves) {
    World world;
    Beacon* beacon = world.CreateObject("object")->AddComponent<Beacon>();
    world.Destroy(beacon);
    const Ref<Beacon> late(beacon);
    // The bool test only says that the handle names something; whether that still lives is known
    // by resolving it in the world.
    EXPECT_TRUE(late);
    EXPECT_EQ(world.Resolve(late), nullptr);
}

TEST(RefTest, ARefOnAnInterfaceOrABaseClassNamesTheComponentBehindIt) {
    World world;
    GameObject* object = world.CreateObject("object");
    LoaderCrate* crate = object->AddComponent<LoaderCrate>();
    // A value set on the concrete type and read back through the interface proves that the handle
    // leads to this very crate.
    crate->_capacity = 6;
    // The interface comes first in LoaderCrate: its address is not the component's.
    const Ref<Holder> holder(object->GetComponent<Holder>());
    // Must be an ASSERT, because the next line dereferences the result.
    ASSERT_NE(world.Resolve(holder), nullptr);
    EXPECT_EQ(world.Resolve(holder)->Capacity(), 6);

    Lamp* lamp = object->AddComponent<Lamp>();
    const Ref<Beacon> asBase = Ref<Lamp>(lamp);
    EXPECT_EQ(world.Resolve(asBase), lamp);

    world.Destroy(crate);
    EXPECT_EQ(world.Resolve(holder), nullptr);
    // The lamp sits on the same object as the destroyed crate, so removing one component must
    // leave handles to the others valid.
    EXPECT_EQ(world.Resolve(asBase), lamp);
}

// The paths take three forms: "/Box" from the root, plain "Box", which reaches the same object,
// and "./Arm" from the keeper's own object. The crate and holder handles pick a component on the
// object found, while the anchor takes the object itself.
TEST(RefTest, LevelFilesFillHandlesFromObjectPathsAndRefuseAnObjectWithoutTheComponent) {
    World world;
    const Status status = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({"objects": [
        { "name": "Box", "components": [{ "type": "LoaderCrate", "_capacity": 3 }] },
        { "name": "Keeper", "components": [{ "type": "HandleKeeper", "_crate": "/Box",
          "_holder": "Box", "_anchor": "./Arm" }], "children": [{ "name": "Arm" }] },
        { "name": "Empty", "components": [{ "type": "HandleKeeper", "_crate": null }] }
    ]})"),
                                                "handles.json");
    // Stops here if the load failed, since the lines below dereference what Find returns.
    ASSERT_TRUE(status.ok()) << status.message();
    const auto& keeper = *world.Find("Keeper")->GetComponent<HandleKeeper>();
    auto* crate = world.Find("Box")->GetComponent<LoaderCrate>();
    EXPECT_EQ(world.Resolve(keeper._crate), crate);
    ASSERT_NE(world.Resolve(keeper._holder), nullptr);
    EXPECT_EQ(world.Resolve(keeper._holder)->Capacity(), 3);
    EXPECT_EQ(world.Resolve(keeper._anchor), world.Find("Keeper/Arm"));
    const auto& empty = *world.Find("Empty")->GetComponent<HandleKeeper>();
    // An explicit null and a key that is left out, as with the anchor, both give an empty handle.
    EXPECT_FALSE(empty._crate);
    EXPECT_FALSE(empty._anchor);

    // Loads into the same world, where Keeper already exists: the path finds an object, and the
    // load fails because that object has no LoaderCrate.
    const Status wrong = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({"objects": [
        { "name": "Other", "components": [{ "type": "HandleKeeper", "_crate": "Keeper" }] }
    ]})"),
                                               "wrong.json");
    ASSERT_FALSE(wrong.ok());
    // The message must lead the level's author to the file, the component and field, and the
    // reason; the wording around them is left free.
    EXPECT_THAT(wrong.message(), ::testing::HasSubstr("wrong.json"));
    EXPECT_THAT(wrong.message(), ::testing::HasSubstr("HandleKeeper._crate"));
    EXPECT_THAT(wrong.message(), ::testing::HasSubstr("no component of the needed type"));
}

}  // namespace
}  // namespace platform
