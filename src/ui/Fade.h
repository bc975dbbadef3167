// The full-screen black curtain: a UiImage whose alpha goes to 1 (FadeOn) or 0 (FadeOff) over a
// number of seconds of real time, so it works while the game is paused or slowed. GameController
// covers the screen with it on a restart and uncovers it when a run begins, through the bus
// (ScreenFadeEvent).
#pragma once

#include "core/GameEvents.h"
#include "platform/base/Math.h"
#include "platform/scene/FirstWinsSingleton.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiImage.h"

namespace gf {

class Fade : public platform::FirstWinsSingleton<Fade> {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_isOn", &Fade::_isOn);
        f("_image", &Fade::_image, platform::Required());
    }

    // Starts covered (alpha 1) when `_isOn`, else clear.
    void Awake() override;
    void OnDestroy() override;

    // Changes the alpha from where it is now to 1 / 0 over `duration` real seconds (at once for 0),
    // replacing the change in progress.
    void FadeOn(float duration);
    void FadeOff(float duration);

  private:
    void OnScreenFade(ScreenFadeEvent& evt);
    void StartChangeAlpha(float target, float duration);
    platform::Routine ChangeAlpha(float target, float duration);
    void SetAlpha(float alpha);

    bool _isOn = true;
    platform::UiImage* _image = nullptr;
    platform::RoutineHandle _changeAlphaCoroutine;
    platform::Vec4 _color{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace gf
