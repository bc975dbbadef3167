// What the money heaps on the floor share (CollectableMoneySet, StartMoney): the note models,
// recognising the player's first entry into the heap's trigger zone, the glow that shrinks away,
// and the notes flying to the player one after another before the heap removes itself.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Routine.h"

namespace platform {
class Collider;
class Template;
class Transform;
}  // namespace platform

namespace gf {

class Player;

class MoneyPickup : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_moneyObjects", &MoneyPickup::_moneyObjects);
        f("_collectFxPrefab", &MoneyPickup::_collectFxPrefab, platform::Required());
        f("_glowFx", &MoneyPickup::_glowFx);
        f("_flyHight", &MoneyPickup::_flyHight);
        f("_hightCurve", &MoneyPickup::_hightCurve);
    }

    // Height above the heap at which its effects appear.
    static constexpr float FxHeight = 0.6f;
    static constexpr float GlowOffDuration = 1.5f;
    static constexpr float NoteFlightDuration = 0.5f;
    static constexpr float NoteInterval = 0.02f;
    // Seconds between the last note leaving and the heap removing itself.
    static constexpr float DestroyDelay = 3.0f;

    // The heap has been collected (or is going away without being collected).
    bool IsCollected() const { return _isCollected; }

  protected:
    // The player's body on its first entry into the zone, else nullptr. Marks the heap collected.
    Player* TakeFirstPlayerEntry(platform::Collider& other);
    // Marks the heap as done without a pick-up.
    void SetCollected() { _isCollected = true; }
    // An effect from `fx`, upright, FxHeight above the heap.
    void SpawnFx(const platform::Template* fx);
    // Starts the glow routine and the collect routine towards the player.
    void StartCollecting(Player& player, bool withCollectFx);

    const std::vector<platform::GameObject*>& MoneyObjects() const { return _moneyObjects; }

  private:
    platform::Routine FxOffCoroutine(bool withCollectFx);
    // The notes fly to `player`; one whose player goes on the way hides where it is.
    platform::Routine CollectCoroutine(platform::ObjectId player);
    platform::Routine MoveToPosCoroutine(platform::GameObject* obj, platform::ObjectId player,
                                         float duration);

    // Scene configuration.
    std::vector<platform::GameObject*> _moneyObjects;
    const platform::Template* _collectFxPrefab = nullptr;
    platform::GameObject* _glowFx = nullptr;
    float _flyHight = 1.5f;
    platform::Curve _hightCurve;

    // State.
    bool _isCollected = false;
    platform::RoutineHandle _fxOffCoroutine;
    platform::RoutineHandle _collectCoroutine;
};

}  // namespace gf
