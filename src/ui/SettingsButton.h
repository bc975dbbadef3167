// The HUD's settings button: a click opens the settings popup.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class UiButton;
}  // namespace platform

namespace gf {

class Popup;

class SettingsButton : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_button", &SettingsButton::_button, platform::Required());
        f("_settingsPopup", &SettingsButton::_settingsPopup, platform::Required());
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();

    platform::UiButton* _button = nullptr;
    Popup* _settingsPopup = nullptr;
    platform::EventToken _clickToken = 0;
};

}  // namespace gf
