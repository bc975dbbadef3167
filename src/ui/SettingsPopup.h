// The settings popup: music, sound and vibration switches, each a button showing ON or OFF in its
// own colour, and a button that restarts the level. The switches change GameSettings (which keeps
// them in the store); the restart goes through GameController after the popup closes. Opened from
// the HUD by SettingsButton.
#pragma once

#include "platform/base/Math.h"
#include "ui/Popup.h"

namespace platform {
class UiText;
}  // namespace platform

namespace gf {

class SettingsPopup : public Popup {
  public:
    static constexpr const char* OnText = "ON";
    static constexpr const char* OffText = "OFF";
    static platform::Vec4 OnColor() { return {0.18f, 0.68f, 0.36f, 1.0f}; }
    static platform::Vec4 OffColor() { return {0.36f, 0.38f, 0.44f, 1.0f}; }

    template <class F>
    static void Fields(F& f) {
        Popup::Fields(f);
        f("_musicToggle", &SettingsPopup::_musicToggle, platform::Required());
        f("_musicState", &SettingsPopup::_musicState, platform::Required());
        f("_soundToggle", &SettingsPopup::_soundToggle, platform::Required());
        f("_soundState", &SettingsPopup::_soundState, platform::Required());
        f("_vibrationToggle", &SettingsPopup::_vibrationToggle, platform::Required());
        f("_vibrationState", &SettingsPopup::_vibrationState, platform::Required());
        f("_restartButton", &SettingsPopup::_restartButton, platform::Required());
    }

    void Awake() override;
    // Shows the switches as they are each time the popup opens.
    void OnEnable() override;

  private:
    void Refresh();
    static void ShowSwitch(platform::UiButton& toggle, platform::UiText& state, bool on);

    platform::UiButton* _musicToggle = nullptr;
    platform::UiText* _musicState = nullptr;
    platform::UiButton* _soundToggle = nullptr;
    platform::UiText* _soundState = nullptr;
    platform::UiButton* _vibrationToggle = nullptr;
    platform::UiText* _vibrationState = nullptr;
    platform::UiButton* _restartButton = nullptr;
};

}  // namespace gf
