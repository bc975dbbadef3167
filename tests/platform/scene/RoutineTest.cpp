// Timed routines: waits on game time, unscaled time, frames and conditions, nesting and stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

constexpr float kFrame = 0.1f;

class Host : public Component {
  public:
    std::vector<std::string> steps;
    bool ready = false;

    Routine TwoWaits() {
        steps.push_back("begin");
        co_await Wait::Seconds(0.25);
        steps.push_back("after 0.25 s");
        co_await Wait::UnscaledSeconds(0.25);
        steps.push_back("after 0.25 unscaled s");
    }
    Routine FrameByFrame() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back("frame " + std::to_string(time().frameCount()));
            co_await Wait::NextFrame();
        }
    }
    Routine UntilReady() {
        co_await Wait::Until([this] { return ready; });
        steps.push_back("ready");
    }
    Routine Inner() {
        steps.push_back("inner begin");
        co_await Wait::Seconds(0.1);
        steps.push_back("inner end");
    }
    Routine Outer() {
        steps.push_back("outer begin");
        co_await Inner();
        steps.push_back("outer end");
    }
    Routine Forever() {
        while (true) {
            steps.push_back("tick");
            co_await Wait::NextFrame();
        }
    }
    RoutineHandle self;
    Routine StopsItself() {
        co_await Wait::NextFrame();
        steps.push_back("before stop");
        StopRoutine(self);
        co_await Wait::NextFrame();
        steps.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToItsFirstWaitInsideStartThenWaitsGameAndRealTime) {
    world.time().SetTimeScale(0.5f);
    host->StartRoutine(host->TwoWaits());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
    Frames(4);  // 0.2 s of game time
    EXPECT_EQ(host->steps.size(), 1u);
    Frames(1);  // 0.25 s of game time
    EXPECT_EQ(host->steps.back(), "after 0.25 s");
    Frames(2);  // only 0.2 s of real time since
    EXPECT_EQ(host->steps.size(), 2u);
    Frames(1);
    EXPECT_EQ(host->steps.back(), "after 0.25 unscaled s");
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AWaitForTheNextFrameResumesOncePerFrame) {
    world.Step(kFrame);
    host->StartRoutine(host->FrameByFrame());
    Frames(3);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(RoutineTest, AConditionThatHoldsDoesNotWaitAndOneThatDoesNotIsCheckedEachFrame) {
    host->ready = true;
    host->StartRoutine(host->UntilReady());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"ready"}));
    host->ready = false;
    host->steps.clear();
    host->StartRoutine(host->UntilReady());
    Frames(3);
    EXPECT_TRUE(host->steps.empty());
    host->ready = true;
    Frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"ready"}));
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInsideItsCaller) {
    host->StartRoutine(host->Outer());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
    Frames(1);
    EXPECT_EQ(host->steps,
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StoppingByHandleEndsTheRoutineAndIgnoresStaleHandles) {
    RoutineHandle handle = host->StartRoutine(host->Forever());
    Frames(2);
    RoutineHandle copy = handle;
    host->StopRoutine(handle);
    EXPECT_FALSE(handle);
    Frames(2);
    EXPECT_EQ(host->steps.size(), 3u);  // at start and in two frames
    host->StopRoutine(copy);            // already stopped: nothing happens
    RoutineHandle other = host->StartRoutine(host->Forever());
    host->StopRoutine(copy);  // the slot is reused, but the old handle names nothing now
    EXPECT_TRUE(host->IsRunning(other));
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    host->self = host->StartRoutine(host->StopsItself());
    Frames(2);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"before stop"}));
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    Frames(1);  // through its first frame
    host->StartRoutine(host->Forever());
    host->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(host->steps.size(), 1u);
    host->gameObject().SetActive(true);
    host->StartRoutine(host->Forever());
    world.Destroy(&host->gameObject());
    Frames(1);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    host->StartRoutine(host->Forever());
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(host->steps.size(), 3u);
}

// An owner hidden before the end of its first frame holds its routines where they wait; shown
// again, each goes on with the time its wait had left. One row per kind of wait.
struct HeldWait {
    const char* name;
    Routine (*routine)(Host&);
    int framesAfterShown;  // frames of 0.1 s after being shown until the routine's next step
};

class HeldRoutineTest : public RoutineTest, public ::testing::WithParamInterface<HeldWait> {};

TEST_P(HeldRoutineTest, AnOwnerHiddenOnItsFirstFrameResumesItsRoutinesWhenShown) {
    const HeldWait& c = GetParam();
    host->ready = false;
    host->StartRoutine(c.routine(*host));
    const std::size_t before = host->steps.size();
    host->gameObject().SetActive(false);
    host->ready = true;
    Frames(10);  // a second hidden: no wait runs out, no condition is looked at
    EXPECT_EQ(host->steps.size(), before);
    EXPECT_EQ(world.routines().RunningCount(), 1u);

    host->gameObject().SetActive(true);
    Frames(c.framesAfterShown - 1);
    EXPECT_EQ(host->steps.size(), before) << "went on too early";
    Frames(1);
    EXPECT_EQ(host->steps.size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryWait, HeldRoutineTest,
                         ::testing::Values(
                             // 0.25 s left: the third frame
                             HeldWait{"GameTime", [](Host& h) { return h.TwoWaits(); }, 3},
                             HeldWait{"NextFrame", [](Host& h) { return h.Forever(); }, 1},
                             HeldWait{"Condition", [](Host& h) { return h.UntilReady(); }, 1}),
                         [](const ::testing::TestParamInfo<HeldWait>& info) {
                             return info.param.name;
                         });

TEST_F(RoutineTest, AHeldRoutineCanStillBeStoppedOrDestroyedWithItsOwner) {
    RoutineHandle handle = host->StartRoutine(host->Forever());
    host->StartRoutine(host->TwoWaits());
    host->gameObject().SetActive(false);
    host->StopRoutine(handle);
    EXPECT_EQ(world.routines().RunningCount(), 1u);
    world.Destroy(&host->gameObject());
    Frames(1);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

// A routine that hides its own object on the owner's first frame is held at its next wait.
class SelfHider : public Component {
  public:
    int ticks = 0;
    Routine HideThenTick() {
        gameObject().SetActive(false);
        while (true) {
            co_await Wait::Seconds(0.15);
            ++ticks;
        }
    }
};

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectIsHeldAtItsNextWait) {
    auto* hider = world.CreateObject("hider")->AddComponent<SelfHider>();
    hider->StartRoutine(hider->HideThenTick());
    Frames(5);
    EXPECT_EQ(hider->ticks, 0);
    hider->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(hider->ticks, 1);  // the whole 0.15 s, counted from being shown
}

}  // namespace
}  // namespace platform
