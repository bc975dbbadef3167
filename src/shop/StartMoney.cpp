#include "shop/StartMoney.h"

#include <cassert>

#include "core/GameController.h"
#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/PrefsStore.h"
#include "production/Machine.h"

namespace gf {

void StartMoney::Awake() {
    if (world().prefs().HasKey(GameController::IsNoFirstGameSaveKey)) {
        // Already collected in an earlier game; nothing may pick it up before it goes.
        SetCollected();
        world().Destroy(&gameObject());
    }
}

void StartMoney::OnTriggerEnter(platform::Collider& other) {
    Player* player = TakeFirstPlayerEntry(other);
    if (player == nullptr)
        return;
    GameVariables& variables = GameVariables::RequireInstance();
    // The coins, the first-game mark and the first machine's state land in the store together:
    // a save with the coins but a closed machine could never buy anything, and one with the coins
    // but no mark would hand them out again.
    GameVariables::SaveBatch batch(variables);
    variables.EarnCoins(_startMoneyCount, "start", gameObject().name());
    variables.SaveInt(GameController::IsNoFirstGameSaveKey, 1);
    assert(_firstMachine != nullptr && "the start money opens the first machine");
    _firstMachine->OpenMachine();
    // The glow routine makes the collect effect first thing, then shrinks the glow.
    StartCollecting(*player, true);
}

GF_REGISTER_COMPONENT(StartMoney);

}  // namespace gf
