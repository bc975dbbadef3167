// A cash desk: a machine with a queue of customers (ShopClient) at fixed places, a worker
// position and a stack of money items. While someone serves it (a cash worker: the player in
// its worker zone, DetectCashWorkerArea, or its hired CashAssistant) and its money stack has
// room, it sells to the front customer once that one stands still facing the worker: after the
// worker's time per sale a money item (MoneyFactory) worth the device joins the money stack, the
// customer leaves and the queue moves up. The take-money zone (TakeMoneyArea) empties the stack;
// the dispatcher (CashesQueue) fills the queue. The number of hired cashiers is a saved value.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/GameObject.h"
#include "production/Machine.h"
#include "shop/MoneyFactory.h"

namespace platform {
class ParticleEffect;
}  // namespace platform

namespace gf {

class ICashWorker;
class ItemsStack;
class SaveableVariable;
class ShopClient;

class CashMachine : public Machine {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<MoneyFactory>());
        Machine::Fields(f);
        f("maxMoneyCount", &CashMachine::maxMoneyCount);
        f("moneyStack", &CashMachine::moneyStack, platform::Required());
        f("_moneyFx", &CashMachine::_moneyFx);
        f("_workerPosition", &CashMachine::_workerPosition, platform::Required());
        f("_waitPoints", &CashMachine::_waitPoints);
        f("_cashiersCount", &CashMachine::_cashiersCount, platform::Required());
        f("_cashWorkerAssistantObj", &CashMachine::_cashWorkerAssistantObj, platform::Required());
    }

    // Capacity of the money stack.
    int maxMoneyCount = 6;
    // The money items waiting to be taken.
    ItemsStack* moneyStack = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // Sends the customer to the first free queue place, facing the worker, and queues it. A
    // customer beyond the last place waits at the last place.
    void AddClient(ShopClient& client);
    // Queue places minus queued customers.
    int FreeSlotsCount() const;
    int ClientsCount() const { return static_cast<int>(_clients.size()); }
    // The queued customers, front first.
    const std::vector<ShopClient*>& Clients() const { return _clients; }
    // Hires the cash assistant for good when `count` > 0; 0 changes nothing.
    void SetActiveAssistant(int count);

    ICashWorker* CashWorker() const { return _cashWorker; }
    void SetCashWorker(ICashWorker* worker) { _cashWorker = worker; }

    int MaxMoneyCount() const { return maxMoneyCount; }
    // Also sets the capacity of the money stack.
    void SetMaxMoneyCount(int count);
    int MoneyCount() const;
    bool IsFool() const;
    bool IsEmpty() const;

    void CollectLevels(std::vector<NamedLevel>& levels) const override {
        levels.push_back({"cashiers", _cashiersCount});
    }

  protected:
    // The machine's start-up, then an empty queue, the money capacity and the saved cashiers.
    void Initialize() override;

  private:
    void Bye();
    void RepositionQueue();
    platform::Vec3 WaitPoint(std::size_t index) const;
    void UpdateWorkStatus();
    void OnCreatePreviousMachineEvent(Machine& previous);
    void OnMoneyCountChanged();

    // Scene configuration.
    platform::ParticleEffect* _moneyFx = nullptr;
    platform::GameObject* _workerPosition = nullptr;
    std::vector<platform::GameObject*> _waitPoints;
    SaveableVariable* _cashiersCount = nullptr;
    platform::GameObject* _cashWorkerAssistantObj = nullptr;

    // State.
    std::vector<ShopClient*> _clients;
    ICashWorker* _cashWorker = nullptr;
    float _byeTimer = 0.0f;
    bool _isCashInitialized = false;
    platform::EventToken _previousMachineToken = 0;
    platform::EventToken _moneyCountToken = 0;
    platform::EventToken _cashiersCountToken = 0;
};

}  // namespace gf
