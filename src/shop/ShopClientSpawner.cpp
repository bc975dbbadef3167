#include "shop/ShopClientSpawner.h"

#include <algorithm>

#include "platform/app/World.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "production/HangerMachine.h"
#include "shop/CashesQueue.h"
#include "shop/ShopClient.h"

namespace gf {

void ShopClientSpawner::Awake() {
    _waitClocks.assign(_hangerMachines.size(), ShelfWaitClock());
    _wanting.assign(_hangerMachines.size(), 0);
}

void ShopClientSpawner::OnEnable() {
    _hangerTokens.clear();
    _countTokens.clear();
    for (std::size_t i = 0; i < _hangerMachines.size(); ++i) {
        HangerMachine* hanger = _hangerMachines[i];
        _hangerTokens.push_back(
            hanger->AddClothesEvent.Subscribe(this, &ShopClientSpawner::OnClothesAdded));
        _countTokens.push_back(hanger->ChangeClothesCountEvent.Subscribe(
            [this, i](int count) { OnClothesCountChanged(i, count); }));
        // What changed while the spawner was off starts or stops waiting now.
        _waitClocks[i].CountChanged(hanger->ClothesCount());
    }
}

void ShopClientSpawner::OnDisable() {
    for (std::size_t i = 0; i < _hangerTokens.size(); ++i) {
        _hangerMachines[i]->AddClothesEvent.Unsubscribe(_hangerTokens[i]);
        _hangerMachines[i]->ChangeClothesCountEvent.Unsubscribe(_countTokens[i]);
    }
    _hangerTokens.clear();
    _countTokens.clear();
}

void ShopClientSpawner::Update() {
    const float dt = time().deltaTime();
    // With every desk full a customer rightly leaves the device where it is: it waits for the
    // cashier then, not for its customer.
    const bool deskFree = _queue->HasFreeSlot();
    std::fill(_wanting.begin(), _wanting.end(), 0);
    // With no desk free nobody counts: each customer is looked at only when one is.
    if (deskFree) {
        for (const auto& entry : _clients) {
            const ShopClient* client = world().Resolve(entry.first);
            if (client == nullptr || !client->IsAtOrBoundForShelf())
                continue;
            const platform::Vec3 at = client->transform().position();
            for (std::size_t i = 0; i < _hangerMachines.size(); ++i) {
                const HangerMachine* hanger = _hangerMachines[i];
                if (client->Hanger() != hanger)
                    continue;
                platform::Vec3 d = at - hanger->TakeClothesPoint();
                d.y = 0.0f;
                if (glm::dot(d, d) <= AtShelfDistance * AtShelfDistance)
                    ++_wanting[i];
            }
        }
    }
    for (std::size_t i = 0; i < _hangerMachines.size(); ++i)
        _waitClocks[i].Tick(dt, _wanting[i]);
}

double ShopClientSpawner::LongestShelfWait() const {
    double longest = 0.0;
    for (const ShelfWaitClock& clock : _waitClocks)
        longest = std::max(longest, clock.Longest());
    return longest;
}

void ShopClientSpawner::OnClothesCountChanged(std::size_t shelf, int count) {
    _waitClocks[shelf].CountChanged(count);
}

ShopClient* ShopClientSpawner::Client(int index) const {
    return world().Resolve(_clients[static_cast<std::size_t>(index)].first);
}

void ShopClientSpawner::OnClothesAdded(HangerMachine& hanger) {
    // One customer per device: the spawn routines run side by side.
    StartRoutine(SpawnCoroutine(&hanger));
}

platform::Routine ShopClientSpawner::SpawnCoroutine(platform::Ref<HangerMachine> hangerRef) {
    co_await platform::Wait::Seconds(random().Range(_minDelay, _maxDelay));
    // The shelf may have gone during the wait: no customer for it then.
    HangerMachine* hanger = world().Resolve(hangerRef);
    if (hanger == nullptr)
        co_return;

    _activePoints.clear();
    for (platform::GameObject* point : _spawnPoints) {
        if (point->activeInHierarchy())
            _activePoints.push_back(point);
    }
    if (_activePoints.empty())
        co_return;
    const platform::GameObject* point = _activePoints[static_cast<std::size_t>(
        random().Range(0, static_cast<int>(_activePoints.size())))];
    const platform::Template* prefab = _clientsPrefabs[static_cast<std::size_t>(
        random().Range(0, static_cast<int>(_clientsPrefabs.size())))];

    platform::GameObject* object = world().Instantiate(
        *prefab, point->transform().position(), point->transform().rotation(), &gameObject());
    ShopClient* client = object->GetComponent<ShopClient>();
    client->Initialize(*hanger, *_queue);
    const platform::EventToken token =
        client->DestroyEvent.Subscribe(this, &ShopClientSpawner::Destroy);
    _clients.emplace_back(client, token);
}

void ShopClientSpawner::Destroy(ShopClient& client) {
    // The customers are children of the spawner and go with it, so only a customer that leaves
    // on its own is let go here.
    const auto it = std::find_if(_clients.begin(), _clients.end(), [&](const auto& entry) {
        return world().Resolve(entry.first) == &client;
    });
    if (it != _clients.end()) {
        client.DestroyEvent.Unsubscribe(it->second);
        _clients.erase(it);
    }
    world().Destroy(&client.gameObject());
}

GF_REGISTER_COMPONENT(ShopClientSpawner);

}  // namespace gf
