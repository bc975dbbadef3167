// A door in a wall: open or closed, told to its animation controller through the bool "IsOpen"
// and shown by its leaf, which stands in the doorway exactly while the door is closed. Opened by
// a DoorOpener while walkers stand by it, and by the DeliveryMachine for its drone.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace gf {

class Door : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_defaultOpenState", &Door::_defaultOpenState);
        f("_leaf", &Door::_leaf);
    }

    static constexpr const char* IsOpenAnimatorKey = "IsOpen";

    // Finds the animation controller on the door's own object.
    void Awake() override;
    // Takes the default state.
    void Start() override;

    bool IsOpen() const { return _isOpen; }
    // Stores the state and hands it to the animation controller and the leaf.
    void SetIsOpen(bool value);

  private:
    // Scene configuration.
    bool _defaultOpenState = false;
    // The panel shown while closed (may be none).
    platform::GameObject* _leaf = nullptr;

    // State.
    platform::Animator* _animator = nullptr;
    bool _isOpen = false;
};

}  // namespace gf
