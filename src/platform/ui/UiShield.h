// Marks its object's UiRect as part of the heads-up display that labels following world objects
// (UiSpaceFollower) must never cover: while enabled and active it is registered with the world's
// UiSystem, and UiDrawList leaves out each world label whose rectangle reaches into a shield's.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class UiRect;

class UiShield final : public Component {
  public:
    template <class F>
    static void Fields(F&) {}

    // The shielded rectangle (the object's UiRect), or nullptr.
    const UiRect* rect() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
