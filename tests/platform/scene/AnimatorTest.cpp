// The Animator keeps the parameters game code sets, for the renderer and for tests to read.
#include "platform/scene/Animator.h"

#include <gtest/gtest.h>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Parameters need no declaration first: a name is created by setting it, and reading one that was
// not set gives false or zero instead of failing.
TEST(AnimatorTest, ParametersReadBackWhatWasSetAndUnknownOnesReadAsZero) {
    World world;
    auto* animator = world.CreateObject("Worker")->AddComponent<Animator>();
    EXPECT_FALSE(animator->GetBool("carrying"));
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
    EXPECT_EQ(animator->GetInteger("stack"), 0);

    animator->SetBool("carrying", true);
    animator->SetFloat("speed", 2.5f);
    animator->SetInteger("stack", 3);
    // Overwrites the earlier true, so the read below passes only if the last write wins; "running"
    // then shows that one bool leaves another alone.
    animator->SetBool("carrying", false);
    animator->SetBool("running", true);
    EXPECT_FALSE(animator->GetBool("carrying"));
    EXPECT_TRUE(animator->GetBool("running"));
    EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("stack"), 3);
    // "speed" holds 2.5 as a float, so a store shared between kinds could answer true here.
    EXPECT_FALSE(animator->GetBool("speed")) << "each kind of parameter has its own names";
}

// A trigger has a pending flag, which merges repeated firings, and a count, which goes 0, 2, 2, 3
// through this test.
TEST(AnimatorTest, TriggersStayPendingUntilResetOrConsumedAndCountEveryFiring) {
    World world;
    auto* animator = world.CreateObject("Machine")->AddComponent<Animator>();
    EXPECT_FALSE(animator->IsTriggerSet("work"));
    EXPECT_EQ(animator->TriggerCount("work"), 0);

    animator->SetTrigger("work");
    animator->SetTrigger("work");
    EXPECT_TRUE(animator->IsTriggerSet("work"));
    EXPECT_EQ(animator->TriggerCount("work"), 2);

    animator->ResetTrigger("work");
    EXPECT_FALSE(animator->IsTriggerSet("work"));
    EXPECT_EQ(animator->TriggerCount("work"), 2) << "resetting does not forget the count";

    animator->SetTrigger("work");
    // Consuming reports whether the trigger was pending and clears it, so a second call returns
    // false.
    EXPECT_TRUE(animator->ConsumeTrigger("work"));
    EXPECT_FALSE(animator->ConsumeTrigger("work"));
    EXPECT_FALSE(animator->ConsumeTrigger("never"));
    EXPECT_EQ(animator->TriggerCount("work"), 3);
}

}  // namespace
}  // namespace platform
