/*
 * Turns button clicks into changes of GameSettings and repaints the switches from it. Each toggle
 * inverts its stored setting and then calls Refresh, so the display follows the settings and no
 * second copy of their state is kept here. OnEnable does the same repaint.
 */
#include "ui/SettingsPopup.h"

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace gf {

void SettingsPopup::Awake() {
    Popup::Awake();
    WireButton(_musicToggle, [this] {
        // Looked up at each click, so the lambda captures nothing but the popup itself.
        GameSettings& settings = GameSettings::RequireInstance();
        settings.SetMusic(!settings.Music());
        Refresh();
    });
    WireButton(_soundToggle, [this] {
        GameSettings& settings = GameSettings::RequireInstance();
        settings.SetSound(!settings.Sound());
        Refresh();
    });
    WireButton(_vibrationToggle, [this] {
        GameSettings& settings = GameSettings::RequireInstance();
        settings.SetVibration(!settings.Vibration());
        Refresh();
    });
    WireButton(_restartButton, [this] {
        // ClosePopup only starts the closing routine, so the restart does not wait for the closing
        // animation.
        ClosePopup();
        GameController::RequireInstance().RestartLevel();
    });
}

void SettingsPopup::OnEnable() {
    Refresh();
}

void SettingsPopup::Refresh() {
    const GameSettings* settings = GameSettings::Instance();
    // Without settings the switches keep the text and colour they already have.
    if (settings == nullptr)
        return;
    ShowSwitch(*_musicToggle, *_musicState, settings->Music());
    ShowSwitch(*_soundToggle, *_soundState, settings->Sound());
    ShowSwitch(*_vibrationToggle, *_vibrationState, settings->Vibration());
}

void SettingsPopup::ShowSwitch(platform::UiButton& toggle, platform::UiText& state, bool on) {
    state.SetText(on ? OnText : OffText);
    // The colour is optional: a toggle whose object has no UiImage still gets its ON or OFF text.
    if (auto* image = toggle.gameObject().GetComponent<platform::UiImage>())
        image->SetColor(on ? OnColor() : OffColor());
}

GF_REGISTER_COMPONENT(SettingsPopup);

}  // namespace gf
