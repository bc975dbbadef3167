#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A mono track being mixed, later spread to stereo. With `wrap`, what runs past the end comes back
// in at the start (the music loop).
class Track {
  public:
    Track(float seconds, bool wrap)
        : left_(static_cast<std::size_t>(seconds * SoundSynth::kRate), 0.0f),
          right_(left_.size(), 0.0f),
          wrap_(wrap) {}

    std::size_t size() const { return left_.size(); }

    void Add(std::size_t at, float value, float pan) {
        if (at >= left_.size()) {
            if (!wrap_)
                return;
            at %= left_.size();
        }
        left_[at] += value * (1.0f - pan);
        right_[at] += value * (1.0f + pan);
    }

    // A pitch gliding from `fromHz` to `toHz` with a short attack and an exponential fade.
    // `bright` mixes in the second and third harmonics.
    void Blip(float start, float seconds, float fromHz, float toHz, float amp, float bright,
              float pan = 0.0f) {
        const std::size_t first = Sample(start), count = Sample(seconds);
        const float attack = 0.004f * SoundSynth::kRate;
        float phase = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float hz = fromHz * std::pow(toHz / fromHz, t);
            phase += 2.0f * kPi * hz / SoundSynth::kRate;
            const float env =
                std::min(1.0f, static_cast<float>(i) / attack) * std::exp(-5.0f * t) * (1.0f - t);
            const float wave = std::sin(phase) + bright * (0.5f * std::sin(2.0f * phase) +
                                                           0.25f * std::sin(3.0f * phase));
            Add(first + i, amp * env * wave, pan);
        }
    }

    // A plucked string (Karplus-Strong): a burst of soft noise circulating through a delay line
    // one period long, losing its highs as it goes round.
    void Pluck(float start, int midi, float seconds, float amp, float pan = 0.0f,
               float damping = 0.996f) {
        const float hz = NoteHz(midi);
        const std::size_t period =
            std::max<std::size_t>(2, static_cast<std::size_t>(SoundSynth::kRate / hz + 0.5f));
        line_.assign(period, 0.0f);
        float smooth = 0.0f;
        for (float& s : line_) {
            seed_ = seed_ * 1664525u + 1013904223u;
            const float noise = static_cast<float>(seed_ >> 8) / 8388608.0f - 1.0f;
            smooth = 0.6f * smooth + 0.4f * noise;  // a rounder, less scratchy attack
            s = smooth;
        }
        const std::size_t first = Sample(start), count = Sample(seconds);
        // A few milliseconds of fade at either end, so that the note starts and stops clean.
        const std::size_t release = std::min<std::size_t>(count, Sample(0.03f));
        const float attack = 0.003f * SoundSynth::kRate;
        for (std::size_t i = 0, at = 0; i < count; ++i) {
            const std::size_t next = (at + 1) % period;
            const float out = line_[at];
            line_[at] = damping * 0.5f * (line_[at] + line_[next]);
            at = next;
            const float tail = i + release < count
                                   ? 1.0f
                                   : static_cast<float>(count - i) / static_cast<float>(release);
            const float head = std::min(1.0f, static_cast<float>(i) / attack);
            Add(first + i, amp * out * tail * head, pan);
        }
    }

    // A held chord note: a triangle with a slow swell and fade inside `seconds`.
    void Pad(float start, int midi, float seconds, float amp, float pan = 0.0f) {
        const std::size_t first = Sample(start), count = Sample(seconds);
        const float hz = NoteHz(midi);
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float cycle = std::fmod(hz * static_cast<float>(i) / SoundSynth::kRate, 1.0f);
            const float triangle = 4.0f * std::fabs(cycle - 0.5f) - 1.0f;
            const float env =
                std::sin(kPi * t);  // up from nothing and back, no click at either end
            Add(first + i, amp * env * env * triangle, pan);
        }
    }

    // Scales the loudest sample to `peak` and writes interleaved 16-bit stereo.
    std::vector<std::int16_t> Finish(float peak) const {
        float loudest = 1e-6f;
        for (std::size_t i = 0; i < left_.size(); ++i)
            loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
        const float gain = peak / loudest * 32767.0f;
        std::vector<std::int16_t> out(left_.size() * SoundSynth::kChannels);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            out[2 * i] = static_cast<std::int16_t>(std::lround(left_[i] * gain));
            out[2 * i + 1] = static_cast<std::int16_t>(std::lround(right_[i] * gain));
        }
        return out;
    }

  private:
    static std::size_t Sample(float seconds) {
        return static_cast<std::size_t>(std::max(0.0f, seconds) * SoundSynth::kRate);
    }

    std::vector<float> left_, right_;
    std::vector<float> line_;
    std::uint32_t seed_ = 12345u;
    bool wrap_;
};

}  // namespace

std::vector<std::int16_t> SoundSynth::Effect(Sound sound) {
    switch (sound) {
        case Sound::PickUp: {  // a quick rising blip
            Track t(0.09f, false);
            t.Blip(0.0f, 0.09f, 620.0f, 1040.0f, 1.0f, 0.3f);
            return t.Finish(0.45f);
        }
        case Sound::Drop: {  // the same, falling and rounder
            Track t(0.1f, false);
            t.Blip(0.0f, 0.1f, 560.0f, 330.0f, 1.0f, 0.15f);
            return t.Finish(0.45f);
        }
        case Sound::PayTick: {  // a small coin tick
            Track t(0.045f, false);
            t.Blip(0.0f, 0.045f, 2300.0f, 2100.0f, 1.0f, 0.0f);
            t.Blip(0.0f, 0.03f, 1150.0f, 1100.0f, 0.5f, 0.0f);
            return t.Finish(0.3f);
        }
        case Sound::Buy: {  // an upward arpeggio of plucks: C E G C
            Track t(0.6f, false);
            const int notes[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i)
                t.Pluck(0.065f * i, notes[i], 0.6f - 0.065f * i, 1.0f, 0.15f * (i - 1.5f));
            return t.Finish(0.55f);
        }
        case Sound::Sale: {  // a two-note chime: B to E
            Track t(0.45f, false);
            t.Pluck(0.0f, 83, 0.45f, 0.8f, -0.1f);
            t.Blip(0.0f, 0.2f, NoteHz(95), NoteHz(95), 0.25f, 0.0f, -0.1f);
            t.Pluck(0.08f, 88, 0.37f, 1.0f, 0.1f);
            t.Blip(0.08f, 0.3f, NoteHz(100), NoteHz(100), 0.3f, 0.0f, 0.1f);
            return t.Finish(0.5f);
        }
        case Sound::BankFull: {  // a longer run up to a held high chord
            Track t(0.9f, false);
            const int notes[] = {67, 72, 76, 79, 84};
            for (int i = 0; i < 5; ++i)
                t.Pluck(0.07f * i, notes[i], 0.9f - 0.07f * i, 1.0f, 0.12f * (i - 2));
            t.Pad(0.3f, 84, 0.6f, 0.25f);
            t.Pad(0.3f, 88, 0.6f, 0.2f);
            return t.Finish(0.55f);
        }
        case Sound::LevelWon: {  // a little fanfare: C, F, then a held high C major
            Track t(1.5f, false);
            for (int n : {72, 76, 79})
                t.Pluck(0.0f, n, 0.3f, 0.8f, -0.2f);
            for (int n : {77, 81, 84})
                t.Pluck(0.25f, n, 0.3f, 0.8f, 0.2f);
            for (int n : {76, 79, 84, 88}) {
                t.Pluck(0.5f, n, 1.0f, 0.9f, 0.0f, 0.998f);
                t.Pad(0.5f, n, 1.0f, 0.2f);
            }
            return t.Finish(0.6f);
        }
        case Sound::Button: {  // a soft click
            Track t(0.035f, false);
            t.Blip(0.0f, 0.035f, 1300.0f, 900.0f, 1.0f, 0.2f);
            return t.Finish(0.3f);
        }
    }
    return {};
}

std::vector<std::int16_t> SoundSynth::MusicLoop() {
    // C, A minor, F, G: two seconds each, a bass pluck on beats one and three, the chord held
    // softly underneath and an arpeggio on the eighths swinging between the ears.
    struct Chord {
        int bass;
        int tones[3];
    };
    const Chord chords[] = {
        {48, {64, 67, 72}}, {45, {64, 69, 72}}, {41, {65, 69, 72}}, {43, {62, 67, 71}}};
    Track t(kMusicSeconds, true);
    const float bar = kMusicSeconds / 4.0f, eighth = bar / 8.0f;
    for (int c = 0; c < 4; ++c) {
        const float start = bar * c;
        const Chord& chord = chords[c];
        t.Pluck(start, chord.bass, bar * 0.5f, 1.1f, 0.0f, 0.998f);
        t.Pluck(start + bar * 0.5f, chord.bass, bar * 0.5f, 0.9f, 0.0f, 0.998f);
        for (int n : chord.tones)
            t.Pad(start, n, bar, 0.12f);
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            const int note = chord.tones[pattern[e]] + (e == 2 || e == 6 ? 12 : 0);
            t.Pluck(start + eighth * e, note, eighth * 2.0f, 0.45f, e % 2 == 0 ? -0.3f : 0.3f);
        }
    }
    return t.Finish(0.3f);
}

}  // namespace platform
