// A hand cursor for recording promotional footage: an interface picture (placed by a UiPivot in
// screen pixels from the lower left) that glides to every touch, swells while it travels and
// settles to press once it is there, tilts with the side of the screen it is on, and drifts off
// the right edge after a while without touches. Reads the pointer of the world's Input; runs on
// unscaled time, so slow motion does not slow it. Off unless a developer turns it on.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gf {

class MarketingHand : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_speed", &MarketingHand::_speed, platform::Range(0.0, 1000.0));
        f("_delayMax", &MarketingHand::_delayMax, platform::Range(0.0, 3600.0));
    }

    static constexpr float PressSpeed = 30.0f;
    static constexpr float RestSpeed = 4.0f;
    static constexpr float TravelScale = 1.1f;

    // Parks the hand beyond the right edge, below the bottom; hides it for good in a run without
    // the capture tools.
    void Start() override;
    void Update() override;

    platform::Vec3 RestPosition() const { return _defaultPos; }
    platform::Vec3 Target() const { return _target; }
    // The hand has arrived where it was pressed and shows the press.
    bool IsPressing() const { return _canScale; }

  private:
    void FollowPointer();
    platform::Routine ScalerDelay();
    // The pointer in the hand's space: pixels from the lower left.
    platform::Vec3 PointerPosition() const;

    // Scene configuration.
    float _speed = 10.0f;
    float _delayMax = 2.0f;

    // State.
    platform::Vec3 _defaultPos{5000.0f, -5000.0f, 0.0f};
    platform::Vec3 _target{0.0f};
    platform::Vec3 _defaultScale{1.0f};
    float _currentDelay = 0.0f;
    bool _canScale = false;
    platform::RoutineHandle _scaler;
    float _lastStep = 0.0f;  // how far the hand moved in its last frame
    platform::Vec3 _p{0.0f};
};

}  // namespace gf
