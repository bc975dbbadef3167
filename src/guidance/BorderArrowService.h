// Makes the screen-edge arrows of the game run and owns them: every arrow is a child of the
// service's object and goes with it. The newest service wins: a service brought by a newly loaded
// level destroys the older one together with all of its arrows. Used by the machine activators'
// viewers and the tutorials.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class Template;
}

namespace gf {

class BorderArrow;

class BorderArrowService : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_arrowPrefab", &BorderArrowService::_arrowPrefab);
        f("_tutorArrowPrefab", &BorderArrowService::_tutorArrowPrefab);
    }

    // The current service, or nullptr while there is none.
    static BorderArrowService* Instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;

    // A new arrow from the arrow template, under the service.
    BorderArrow* CreateArrow();
    // A new arrow from the tutorial arrow template, under the service.
    BorderArrow* CreateTutorArrow();

  private:
    BorderArrow* Create(const platform::Template* prefab);

    static inline BorderArrowService* _instance = nullptr;

    const platform::Template* _arrowPrefab = nullptr;
    const platform::Template* _tutorArrowPrefab = nullptr;
};

}  // namespace gf
