// Cost of making the game's sounds when the window opens: every effect, and the music loop.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "platform/audio/SoundSynth.h"

namespace {

void BM_SynthesizeEveryEffect(benchmark::State& state) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < platform::kSoundCount; ++i)
            benchmark::DoNotOptimize(platform::SoundSynth::Effect(static_cast<platform::Sound>(i)));
    }
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond);

void BM_SynthesizeTheMusicLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::SoundSynth::MusicLoop());
}
BENCHMARK(BM_SynthesizeTheMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
