// Marks a moving body, like a kinematic rigidbody: the colliders on this object and on its
// descendants (down to the next Body) move with it, and trigger zones report them. A Body does not
// simulate anything; the game moves its transform. It registers with the world's Physics from
// Awake to OnDestroy; its enabled flag does not matter.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class Body final : public Component {
  public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace platform
