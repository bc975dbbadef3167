// A billboard: turns its scene object to look the way the main camera looks, once before its first
// frame and, if asked to, again after every frame's updates (labels and icons over machines).
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class Transform;

class ToCameraRotator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_updateRotation", &ToCameraRotator::_updateRotation);
    }

    void Start() override;
    void LateUpdate() override;

  private:
    void FaceCamera();

    bool _updateRotation = false;

    platform::Transform* _transform = nullptr;
};

}  // namespace platform
