/*
 * Plays synthesized sounds through SDL_mixer. Open starts the audio subsystem and device, then
 * builds each chunk over samples the object itself owns; Play and SetMusicPlaying only trigger
 * those chunks. The destructor undoes Open in reverse, so one object stands for one opened device.
 */
#include "platform/audio/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>

#include "platform/audio/SoundSynth.h"

namespace platform {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;
// Three quarters of the mixer's maximum of 128, which is 96.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 3 / 4;
constexpr int kMusicFadeMs = 400;

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // Exactly the synthesizer's format: SDL converts for the device, so the buffers need none.
    if (Mix_OpenAudioDevice(SoundSynth::kRate, AUDIO_S16SYS, SoundSynth::kChannels, 1024, nullptr,
                            0) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        // No object exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created only once the device is open: from here a failed return destroys it, which closes
    // the device and frees the chunks loaded so far.
    std::unique_ptr<MixerAudioOutput> out(new MixerAudioOutput());
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the search for a free channel in Play, leaving 15 for effects.
    Mix_ReserveChannels(1);  // the music's
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        if (!Load(out->effects_[i], SoundSynth::Effect(static_cast<Sound>(i)))) {
            error = std::string("cannot load a sound: ") + Mix_GetError();
            return nullptr;
        }
    }
    if (!Load(out->music_, SoundSynth::MusicLoop())) {
        error = std::string("cannot load the music: ") + Mix_GetError();
        return nullptr;
    }
    Mix_Volume(kMusicChannel, kMusicVolume);
    return out;
}

bool MixerAudioOutput::Load(Buffer& buffer, std::vector<std::int16_t> samples) {
    // Moved in first, because the chunk points into this vector; resizing it later would leave the
    // chunk dangling.
    buffer.samples = std::move(samples);
    // The chunk plays straight from the samples, which the output keeps until it closes.
    buffer.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buffer.samples.data()),
                                     static_cast<Uint32>(buffer.samples.size() * sizeof(Sint16)));
    return buffer.chunk != nullptr;
}

MixerAudioOutput::~MixerAudioOutput() {
    // Playback stops before the chunks and their samples go away.
    Mix_HaltChannel(-1);
    for (Buffer& b : effects_) {
        if (b.chunk != nullptr)
            Mix_FreeChunk(b.chunk);
    }
    if (music_.chunk != nullptr)
        Mix_FreeChunk(music_.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioOutput::Play(Sound sound) {
    // With every channel busy the effect is dropped: the room is loud enough already.
    Mix_PlayChannel(-1, effects_[static_cast<std::size_t>(sound)].chunk, 0);
}

void MixerAudioOutput::SetMusicPlaying(bool playing) {
    // Without this check a repeated start would begin the loop again from its first sample.
    if (playing == musicPlaying_)
        return;
    musicPlaying_ = playing;
    if (playing)
        Mix_FadeInChannel(kMusicChannel, music_.chunk, -1, kMusicFadeMs);
    else
        Mix_FadeOutChannel(kMusicChannel, kMusicFadeMs);
}

}  // namespace platform
