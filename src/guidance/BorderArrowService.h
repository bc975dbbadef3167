// Makes the screen-edge arrows of the game run and owns them: every arrow is a child of the
// service's object and goes with it. The newest service wins: a service brought by a newly loaded
// level destroys the older one together with all of its arrows. Used by the machine activators'
// viewers and the tutorials.
#pragma once

#include "platform/scene/NewestWinsSingleton.h"

namespace platform {
class Template;
}

namespace gf {

class BorderArrow;

class BorderArrowService : public platform::NewestWinsSingleton<BorderArrowService> {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_arrowPrefab", &BorderArrowService::_arrowPrefab, platform::Required());
        f("_tutorArrowPrefab", &BorderArrowService::_tutorArrowPrefab, platform::Required());
    }

    void Awake() override;
    void OnDestroy() override;

    // A new arrow from the arrow template, under the service.
    BorderArrow* CreateArrow();
    // A new arrow from the tutorial arrow template, under the service.
    BorderArrow* CreateTutorArrow();

  private:
    BorderArrow* Create(const platform::Template* prefab);

    const platform::Template* _arrowPrefab = nullptr;
    const platform::Template* _tutorArrowPrefab = nullptr;
};

}  // namespace gf
