// A pressable user-interface button: its object's UiRect is the area that takes presses. While
// enabled and active it is registered with the world's UiSystem, which raises onClick when a
// pointer press goes down and comes up on it.
#pragma once

#include <cstdint>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {

class UiRect;

class UiButton final : public Component {
  public:
    UiButton();

    template <class F>
    static void Fields(F& f) {
        f("interactable", &UiButton::interactable_);
    }

    // Raised at the UI pointer pass of the frame the click ends in.
    Event<> onClick;

    // A button that is not interactable still covers what is behind it but never clicks.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // The rectangle that takes presses (the object's UiRect), or nullptr.
    UiRect* rect() const;
    // Creation order: of overlapping buttons, the newest is on top.
    std::uint64_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool interactable_ = true;
    std::uint64_t serial_ = 0;
};

}  // namespace platform
