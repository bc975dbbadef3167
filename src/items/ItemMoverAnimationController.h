// The carry animation's parameters on a carrier's Animator: "Speed" follows how fast its AgentMover
// walks (1 at 8 units per second) and "StackIsEmpty" follows its ItemsStack from the first frame
// on, after every change of the pile. Listens to the stack only while enabled.
#pragma once

#include <string_view>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
}  // namespace platform

namespace gf {

class AgentMover;
class ItemsStack;

class ItemMoverAnimationController : public platform::Component {
  public:
    static constexpr std::string_view AnimatorSpeed = "Speed";
    static constexpr std::string_view AnimatorStackIsEmpty = "StackIsEmpty";
    // "Speed" per unit per second of walking.
    static constexpr float SpeedFactor = 0.125f;

    template <class F>
    static void Fields(F& f) {
        f("itemsStack", &ItemMoverAnimationController::itemsStack);
        f("_mover", &ItemMoverAnimationController::_mover);
    }

    ItemsStack* itemsStack = nullptr;

    // Sets "Speed" to speed × SpeedFactor.
    void SetSpeed(float speed);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Listen();
    void StopListening();
    void OnChangeItemsCount();

    AgentMover* _mover = nullptr;  // may be empty: then "Speed" is left alone
    platform::Animator* _animator = nullptr;

    platform::EventToken _changeToken = 0;
    bool _started = false;
};

}  // namespace gf
