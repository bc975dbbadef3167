#include "core/TestGameOverCube.h"

#include <cassert>
#include <string>

#include "core/GameController.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void TestGameOverCube::OnPress() {
    log().Line(std::string(ClickLogLine) + (_isWinResult ? "True" : "False"));
    GameController* controller = GameController::Instance();
    assert(controller != nullptr && "the test cube needs the GameController");
    if (_isWinResult)
        controller->GameWin();
    else
        controller->GameLose();
}

GF_REGISTER_COMPONENT(TestGameOverCube);

}  // namespace gf
