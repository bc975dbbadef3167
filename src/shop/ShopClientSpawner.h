// Calls the shop's customers: for every device put on one of its shelves (HangerMachine) it
// creates, after a random delay, one customer (ShopClient) from a random look at a random active
// spawn point, as its own child, and sends it to that shelf with the dispatcher (CashesQueue).
// Removes each customer once it reports that it has left the shop. Keeps, per shelf, how long its
// devices have waited for the customers coming for them (ShelfWaitClock).
#pragma once

#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "shop/ShelfWaitClock.h"

namespace platform {
class Template;
}  // namespace platform

namespace gf {

class CashesQueue;
class HangerMachine;
class ShopClient;

class ShopClientSpawner : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_clientsPrefabs", &ShopClientSpawner::_clientsPrefabs);
        f("_hangerMachines", &ShopClientSpawner::_hangerMachines);
        f("_queue", &ShopClientSpawner::_queue, platform::Required());
        f("_spawnPoints", &ShopClientSpawner::_spawnPoints);
        f("_minDelay", &ShopClientSpawner::_minDelay);
        f("_maxDelay", &ShopClientSpawner::_maxDelay);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Runs the shelves' wait clocks.
    void Update() override;

    // The customers called so far that have not left, oldest first; nullptr for one that went
    // another way (with its object destroyed by someone else).
    int ClientsCount() const { return static_cast<int>(_clients.size()); }
    ShopClient* Client(int index) const;
    // A customer bound for its shelf and this close to the take point (metres, on the floor) is
    // at the shelf: the walk from the door is the room's length, not a wait for a device.
    static constexpr float AtShelfDistance = 4.0f;
    // The longest time, in seconds of game time, a device of one of its shelves sat there while a
    // customer after it was at that shelf and a desk had room; 0 before any.
    double LongestShelfWait() const;

  private:
    void OnClothesAdded(HangerMachine& hanger);
    void OnClothesCountChanged(std::size_t shelf, int count);
    platform::Routine SpawnCoroutine(platform::Ref<HangerMachine> hanger);
    void Destroy(ShopClient& client);

    // Scene configuration.
    std::vector<const platform::Template*> _clientsPrefabs;
    std::vector<HangerMachine*> _hangerMachines;
    CashesQueue* _queue = nullptr;
    std::vector<platform::GameObject*> _spawnPoints;
    float _minDelay = 1.0f;
    float _maxDelay = 10.0f;

    // State.
    std::vector<platform::EventToken> _hangerTokens;
    std::vector<platform::EventToken> _countTokens;
    // One per shelf, in the order of _hangerMachines.
    std::vector<ShelfWaitClock> _waitClocks;
    // Scratch: how many customers stand at each shelf wanting its device this frame.
    std::vector<int> _wanting;
    // Each customer with its DestroyEvent subscription.
    std::vector<std::pair<platform::Ref<ShopClient>, platform::EventToken>> _clients;
    // Scratch list of the spawn points that are active.
    std::vector<platform::GameObject*> _activePoints;
};

}  // namespace gf
