// Frame costs of the engine layer: per-frame component updates and waiting timed routines.
#include <benchmark/benchmark.h>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace {

using platform::Component;
using platform::Routine;
using platform::Wait;
using platform::World;

// Counts a production timer down each frame, as machines do.
class ProductionTimer : public Component {
  public:
    void Update() override {
        remaining_ -= time().deltaTime();
        if (remaining_ <= 0.0f) {
            // Adding the cooldown instead of resetting to it keeps the overshoot: a timer that
            // ends at -0.01 restarts at 2.49, so the average period stays 2.5 s.
            remaining_ += cooldown_;
            ++produced_;
        }
    }
    int produced() const { return produced_; }

  private:
    float cooldown_ = 2.5f;
    float remaining_ = 2.5f;
    int produced_ = 0;
};

void BM_FrameWith10000TimerComponents(benchmark::State& state) {
    World world;
    std::vector<ProductionTimer*> timers;
    for (int i = 0; i < 10000; ++i) {
        timers.push_back(world.CreateObject("Machine")->AddComponent<ProductionTimer>());
    }
    // One frame runs before the timed loop, so work done only in the first frame stays out of the
    // figure.
    world.Step(1.0f / 60);
    for (auto _ : state)
        world.Step(1.0f / 60);
    benchmark::DoNotOptimize(timers.back()->produced());
    // Inverting the rate turns components per second into time per component: a frame of 100 µs
    // gives 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10000TimerComponents)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
  public:
    // About 31 years of game time, so no routine resumes during the run and the frames measure
    // waiting alone.
    Routine WaitLong() { co_await Wait::Seconds(1.0e9); }
};

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    World world;
    Waiter* waiter = world.CreateObject("Waiter")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i)
        waiter->StartRoutine(waiter->WaitLong());
    world.Step(1.0f / 60);
    for (auto _ : state)
        world.Step(1.0f / 60);
    state.counters["routines"] = static_cast<double>(world.routines().RunningCount());
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

// Routines that each wait a few frames and start again: the churn of flights and animations.
class Blinker : public Component {
  public:
    // All routines of one Blinker share count_, so successive waits step through 0.05 to 0.11 s,
    // roughly three to seven frames, and the wake-ups spread over frames instead of coming all at
    // once. The loop never ends, so the load stays constant.
    Routine Blink() {
        while (true)
            co_await Wait::Seconds(0.05 + 0.01 * (++count_ % 7));
    }

  private:
    int count_ = 0;
};

void BM_FrameWith10000ResumingRoutines(benchmark::State& state) {
    World world;
    Blinker* blinker = world.CreateObject("Blinker")->AddComponent<Blinker>();
    for (int i = 0; i < 10000; ++i)
        blinker->StartRoutine(blinker->Blink());
    world.Step(1.0f / 60);
    for (auto _ : state)
        world.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWith10000ResumingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
