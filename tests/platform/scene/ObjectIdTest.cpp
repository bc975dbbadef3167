// Object ids: what a holder keeps of a scene object across frames, resolved by the scene while the
// object lives and to nothing once it goes, whatever later takes its slot.
#include "platform/scene/ObjectId.h"

#include <gtest/gtest.h>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

TEST(ObjectIdTest, AnEmptyIdNamesNothingAndResolvesToNothing) {
    World world;
    world.CreateObject("a");  // slot 0 holds an object: an empty id must still not reach it
    const ObjectId none;
    EXPECT_FALSE(none);
    EXPECT_EQ(world.Resolve(none), nullptr);
    EXPECT_EQ(world.Resolve(ObjectId{7, 1}), nullptr) << "an index past the slots";
}

TEST(ObjectIdTest, AnObjectResolvesUntilItsDestructionIsScheduledAndNeverAfter) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* child = world.CreateObject("child", a);
    GameObject* other = world.CreateObject("other");
    const ObjectId id = a->id();
    EXPECT_TRUE(id);
    EXPECT_EQ(world.Resolve(id), a);
    EXPECT_EQ(world.Resolve(child->id()), child);

    world.Destroy(a);
    EXPECT_EQ(world.Resolve(id), nullptr) << "scheduled for the end of the frame is gone already";
    EXPECT_EQ(world.Resolve(child->id()), nullptr) << "the children go along";
    EXPECT_EQ(world.Resolve(other->id()), other);

    world.Step(0.02f);
    EXPECT_EQ(world.Resolve(id), nullptr);
    EXPECT_EQ(world.Resolve(other->id()), other);
}

TEST(ObjectIdTest, AReusedSlotAnswersOnlyTheIdOfItsNewObject) {
    World world;
    const ObjectId first = world.CreateObject("first")->id();
    world.Destroy(world.Resolve(first));
    world.FlushDestroyed();

    GameObject* second = world.CreateObject("second");
    ASSERT_EQ(second->id().index, first.index) << "the freed slot is taken again";
    EXPECT_NE(second->id().generation, first.generation);
    EXPECT_EQ(world.Resolve(first), nullptr);
    EXPECT_EQ(world.Resolve(second->id()), second);

    // Many lives of one slot: each id answers only its own.
    ObjectId previous = second->id();
    for (int i = 0; i < 50; ++i) {
        world.Destroy(world.Resolve(previous));
        world.FlushDestroyed();
        GameObject* next = world.CreateObject("next");
        EXPECT_EQ(world.Resolve(previous), nullptr) << i;
        EXPECT_EQ(world.Resolve(next->id()), next) << i;
        previous = next->id();
    }
}

TEST(ObjectIdTest, AnIdIsKeptWhileTheObjectMovesToAnotherParent) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    const ObjectId id = a->id();
    a->SetParent(b);
    EXPECT_EQ(world.Resolve(id), a);
    a->SetParent(nullptr);
    EXPECT_EQ(world.Resolve(id), a);
}

}  // namespace
}  // namespace platform
