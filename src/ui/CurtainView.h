// What the player sees of a room's curtain while LevelRoomLoader switches rooms behind it: the
// curtain object comes on when the bank has filled, and from then on (game time) a "Level
// complete" banner pops up over the old room, two panels slide in from the sides and meet, stay
// closed while the room changes and slide apart again just before the loader takes the curtain
// away (LevelRoomLoader's durations). The panels and the banner are UiRects under `_screen`, an
// interface object shown while the curtain is on (it lives in the interface, above the arrows
// and below the HUD), laid out here by their anchors; the banner keeps its offsets, scaled as it
// pops.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class UiRect;
}  // namespace platform

namespace gf {

class CurtainView : public platform::Component {
  public:
    // Seconds from the curtain's start: the banner's pop, then the panels close, and open again
    // over the last kOpenSeconds before the loader removes the curtain.
    static constexpr float kBannerPopSeconds = 0.45f;
    static constexpr float kCloseStart = 0.6f;
    static constexpr float kOpenSeconds = 0.6f;

    template <class F>
    static void Fields(F& f) {
        f("_screen", &CurtainView::_screen);
        f("_leftPanel", &CurtainView::_leftPanel, platform::Required());
        f("_rightPanel", &CurtainView::_rightPanel, platform::Required());
        f("_banner", &CurtainView::_banner);
    }

    // How far the panels are closed `seconds` after the curtain came on: 0 open … 1 met.
    static float Closedness(float seconds);
    // The banner's scale then (0 hidden).
    static float BannerScale(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float Elapsed() const { return _elapsed; }

  private:
    void Layout();

    // Scene configuration.
    platform::GameObject* _screen = nullptr;
    platform::UiRect* _leftPanel = nullptr;
    platform::UiRect* _rightPanel = nullptr;
    platform::UiRect* _banner = nullptr;

    // State.
    float _elapsed = 0.0f;
    platform::Vec2 _bannerMin{0.0f};
    platform::Vec2 _bannerMax{0.0f};
};

}  // namespace gf
