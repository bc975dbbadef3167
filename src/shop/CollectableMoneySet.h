// A money pile on the floor with one total value (delivery rewards would be such piles; deliveries
// are not built yet): shows more note
// models the more it is worth, and on the player's first entry into its trigger zone credits the
// whole value through GameVariables::AddCoins at once while its notes fly to the player; then it
// removes itself.
#pragma once

#include "core/GameVariables.h"
#include "platform/scene/Template.h"
#include "shop/MoneyPickup.h"

namespace gf {

class CollectableMoneySet : public MoneyPickup {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_moneyCount", &CollectableMoneySet::_moneyCount);
        MoneyPickup::Fields(f);
        f("_spawnFxPrefab", &CollectableMoneySet::_spawnFxPrefab, platform::Required());
    }

    // A pile worth this much or more shows every note model.
    static constexpr int FullPileMoneyCount = 50000;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    int MoneyCount() const { return _moneyCount; }
    // Stores the value and refreshes the shown size of the heap.
    void SetMoneyCount(int value);

  private:
    // Shows the first note models in proportion to the value; the first one always.
    void RefreshModelSize();

    int _moneyCount = 0;
    const platform::Template* _spawnFxPrefab = nullptr;
};

}  // namespace gf
