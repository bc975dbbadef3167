// A customer of the shop floor. Walks in to its shelf (HangerMachine), takes one device when a
// cash desk has room and joins the queue the dispatcher (CashesQueue) picks; otherwise it walks
// back out and tries again later, as often as it takes. At the desk (CashMachine) it walks to the
// places it is sent to, is served and walks back out, where it asks its spawner
// (ShopClientSpawner) to remove it. One behaviour routine drives it at a time; starting another
// stops the running one. Moves through the AgentMover on its own object.
#pragma once

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gf {

class AgentMover;
class CashesQueue;
class HangerMachine;
class ItemsStack;

class ShopClient : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("itemsStack", &ShopClient::itemsStack);
        f("_minSpeed", &ShopClient::_minSpeed);
        f("_maxSpeed", &ShopClient::_maxSpeed);
        f("_minPriority", &ShopClient::_minPriority);
        f("_maxPriority", &ShopClient::_maxPriority);
    }

    // Raised with this customer once it has left the shop.
    platform::Event<ShopClient&> DestroyEvent;

    // What the customer carries: the one device it bought.
    ItemsStack* itemsStack = nullptr;

    void Awake() override;
    void Start() override;

    // Remembers its shelf and the dispatcher and starts walking to the shelf.
    void Initialize(HangerMachine& hanger, CashesQueue& queue);
    // Walks to `targetPos`, then turns to face `lookPoint` (height ignored).
    void MoveToPos(const platform::Vec3& targetPos, const platform::Vec3& lookPoint);
    // Walks back to where it came in, then leaves with its device.
    void MoveToExit();

    // The price of the device it carries, 0 if it carries none. The device stays with it.
    int GetClothesCost();
    // Standing at the last place it was sent to and done turning.
    bool IsWait() const { return _isWait; }
    // The shelf it was sent to, and whether it is in the shop for a device of it: walking to the
    // shelf or looking at it (not on its way out, nor outside waiting to try again).
    const HangerMachine* Hanger() const { return _hanger; }
    bool IsAtOrBoundForShelf() const { return _isAtOrBoundForShelf; }

    float BaseSpeed() const { return _baseSpeed; }
    platform::Vec3 SpawnPos() const { return _spawnPos; }

  private:
    void MoveToHanger();
    void GoExitAndRetry();
    void TakeClothes();
    void StandToCashQueue();
    void Destroy();
    // Stops the running behaviour and starts `routine` in its place.
    void StartBehaviour(platform::Routine routine);

    platform::Routine MoveToHangerCoroutine();
    platform::Routine GoToPosCoroutine(platform::Vec3 targetPos, platform::Vec3 lookTarget);
    platform::Routine MoveToExitCoroutine();
    platform::Routine GoOutAndRetryCoroutine();
    // Walks to the spawn position at the walking speed, out of everyone's way.
    platform::Routine WalkOutCoroutine();

    // Scene configuration.
    float _minSpeed = 2.0f;
    float _maxSpeed = 3.0f;
    int _minPriority = 40;
    int _maxPriority = 60;

    // State.
    AgentMover* _mover = nullptr;
    platform::Vec3 _spawnPos{0.0f};
    HangerMachine* _hanger = nullptr;
    CashesQueue* _queue = nullptr;
    float _baseSpeed = 0.0f;
    bool _isWait = false;
    bool _isAtOrBoundForShelf = false;
    platform::RoutineHandle _currentBehaviourCoroutine;
};

}  // namespace gf
