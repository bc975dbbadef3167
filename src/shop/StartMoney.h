// The starting coins of a new player: a heap that is there only until the first game has begun.
// On the player's first entry into its trigger zone it credits its coins through GameVariables,
// stores "IsNoFirstGame" (which GameController reads to tell a returning player) and opens the
// first machine, while its notes fly to the player; at every later start it removes itself.
#pragma once

#include "core/GameVariables.h"
#include "shop/MoneyPickup.h"

namespace gf {

class Machine;

class StartMoney : public MoneyPickup {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_startMoneyCount", &StartMoney::_startMoneyCount);
        f("_firstMachine", &StartMoney::_firstMachine);
        MoneyPickup::Fields(f);
    }

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // The coins the pick-up gives.
    int StartMoneyCount() const { return _startMoneyCount; }

  private:
    int _startMoneyCount = 0;
    Machine* _firstMachine = nullptr;
};

}  // namespace gf
