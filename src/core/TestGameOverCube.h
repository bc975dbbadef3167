// A test switch on an object with a collider: pressing it ends the level run in progress through
// GameController, as a win or a loss.
#pragma once

#include "core/GameController.h"
#include "platform/scene/Component.h"

namespace gf {

class TestGameOverCube : public platform::Component {
  public:
    static constexpr const char* ClickLogLine = "CLICK TEST CUBE!!!!! IsWinResult: ";

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameController>());
        f("_isWinResult", &TestGameOverCube::_isWinResult);
    }

    // A press that began and ended on the collider.
    void OnPress() override;

  private:
    bool _isWinResult = false;
};

}  // namespace gf
