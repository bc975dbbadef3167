/*
 * Ties a button's click to Popup::OpenPopup from Awake until OnDestroy.
 */
#include "ui/SettingsButton.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiButton.h"
#include "ui/Popup.h"

namespace gf {

void SettingsButton::Awake() {
    _clickToken = _button->onClick.Subscribe(this, &SettingsButton::OnClick);
}

void SettingsButton::OnDestroy() {
    // The token is 0 until Awake subscribes, so a button that was never subscribed is left alone.
    if (_button != nullptr && _clickToken != 0)
        _button->onClick.Unsubscribe(_clickToken);
    _clickToken = 0;
}

void SettingsButton::OnClick() {
    _settingsPopup->OpenPopup();
}

GF_REGISTER_COMPONENT(SettingsButton);

}  // namespace gf
