/*
 * Credits a pile's whole value on the player's first entry and leaves the flight of the notes as
 * mere show, run by MoneyPickup. The value also sets how many note models are visible.
 */
#include "shop/CollectableMoneySet.h"

#include <algorithm>
#include <cmath>

#include "core/GameVariables.h"
#include "items/Player.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void CollectableMoneySet::Start() {
    SpawnFx(_spawnFxPrefab);
}

void CollectableMoneySet::SetMoneyCount(int value) {
    _moneyCount = value;
    RefreshModelSize();
}

void CollectableMoneySet::RefreshModelSize() {
    const auto& notes = MoneyObjects();
    const float fill = std::clamp(static_cast<float>(_moneyCount) / FullPileMoneyCount, 0.0f, 1.0f);
    // To the nearest whole number, halves to the even neighbour (the default rounding mode).
    const auto shown = static_cast<long>(std::nearbyint(fill * static_cast<float>(notes.size())));
    // The comparison includes the index equal to `shown`, which keeps the first note on for a
    // worthless pile. With 10 notes, a value of 25000 gives a fill of 0.5 and shown = 5, so notes
    // 0 to 5, six in all, are on.
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i]->SetActive(static_cast<long>(i) <= shown);
}

void CollectableMoneySet::OnTriggerEnter(platform::Collider& other) {
    // Yields the player once per pile, so the coins cannot be credited twice.
    Player* player = TakeFirstPlayerEntry(other);
    if (player == nullptr)
        return;
    GameVariables& variables = GameVariables::RequireInstance();
    variables.EarnCoins(_moneyCount, "pile", gameObject().name());
    StartCollecting(*player, true);
}

GF_REGISTER_COMPONENT(CollectableMoneySet);

}  // namespace gf
