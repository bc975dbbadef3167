/*
 * Logs the configured result on a press, then asks the GameController for that ending; the
 * controller instance must exist by then.
 */
#include "core/TestGameOverCube.h"

#include <string>

#include "core/GameController.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void TestGameOverCube::OnPress() {
    log().Line(std::string(ClickLogLine) + (_isWinResult ? "True" : "False"));
    GameController& controller = GameController::RequireInstance();
    if (_isWinResult)
        controller.GameWin();
    else
        controller.GameLose();
}

GF_REGISTER_COMPONENT(TestGameOverCube);

}  // namespace gf
