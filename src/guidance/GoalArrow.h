// Points a screen-edge arrow (BorderArrow, made by the BorderArrowService) at its own object while
// that object is shown, for a goal that is no paying spot: the bank's zone once the bank is
// bought, say. The arrow hides with the object and goes with it, or with its service.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class BorderArrow;

class GoalArrow : public platform::Component {
  public:
    template <class F>
    static void Fields(F&) {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The arrow, while there is one.
    BorderArrow* Arrow() const { return _arrow; }

  private:
    void OnArrowDestroyed(BorderArrow& arrow);

    BorderArrow* _arrow = nullptr;
    platform::EventToken _arrowToken = 0;
};

}  // namespace gf
