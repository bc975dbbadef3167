/*
 * Reads the music, sound and vibration switches from the saved values and passes them to the audio
 * and haptics. A setter stores its field, then saves, applies and announces the change, in that
 * order.
 */
#include "core/GameSettings.h"

#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/input/Haptics.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void GameSettings::Awake() {
    if (!ClaimInstance())
        return;
    // GameVariables must have its instance by now. A switch with no saved value falls back to 1,
    // which is on.
    const GameVariables& variables = GameVariables::RequireInstance();
    _music = variables.LoadInt(MusicSaveKey, 1) != 0;
    _sound = variables.LoadInt(SoundSaveKey, 1) != 0;
    _vibration = variables.LoadInt(VibrationSaveKey, 1) != 0;
    Apply();
}

void GameSettings::Start() {
    if (IsInstance())
        world().audio().SetMusicWanted(true);
}

void GameSettings::OnDestroy() {
    // A duplicate that never held the instance stops here, so removing it leaves the music
    // playing.
    if (!ReleaseInstance())
        return;
    world().audio().SetMusicWanted(false);
}

void GameSettings::SetMusic(bool on) {
    _music = on;
    Save(MusicSaveKey, on);
}

void GameSettings::SetSound(bool on) {
    _sound = on;
    Save(SoundSaveKey, on);
}

void GameSettings::SetVibration(bool on) {
    _vibration = on;
    Save(VibrationSaveKey, on);
}

void GameSettings::Save(const char* key, bool on) {
    GameVariables::RequireInstance().SaveInt(key, on ? 1 : 0);
    // Reads the fields, so setters assign theirs before calling Save; handlers of ChangedEvent
    // then find the new state already applied.
    Apply();
    if (ChangedEvent.HasHandlers())
        ChangedEvent.Raise();
}

void GameSettings::Apply() {
    platform::Audio& audio = world().audio();
    audio.SetMusicOn(_music);
    audio.SetSoundOn(_sound);
    world().haptics().SetEnabled(_vibration);
}

GF_REGISTER_COMPONENT(GameSettings);

}  // namespace gf
