// The player's settings: music, sound effects and vibration, each on or off. Kept in the store
// under keys of their own (through GameVariables, so a change is saved at once), applied to the
// world's Audio and Haptics when the game loads and on every change, and announced to whoever
// shows them (the settings popup). While it lives the game wants its music loop.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/FirstWinsSingleton.h"

namespace gf {

class GameSettings : public platform::FirstWinsSingleton<GameSettings> {
  public:
    // After GameVariables, whose store access it uses.
    static constexpr int ExecutionOrder = -90;

    static constexpr const char* MusicSaveKey = "SettingsMusic";
    static constexpr const char* SoundSaveKey = "SettingsSound";
    static constexpr const char* VibrationSaveKey = "SettingsVibration";

    // Loads the three switches (missing: on; a stored 0 is off, any other number on) and applies
    // them.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool Music() const { return _music; }
    bool Sound() const { return _sound; }
    bool Vibration() const { return _vibration; }
    // Each saves its key, applies it and raises ChangedEvent.
    void SetMusic(bool on);
    void SetSound(bool on);
    void SetVibration(bool on);

    platform::Event<> ChangedEvent;

  private:
    void Apply();
    void Save(const char* key, bool on);

    bool _music = true;
    bool _sound = true;
    bool _vibration = true;
};

}  // namespace gf
