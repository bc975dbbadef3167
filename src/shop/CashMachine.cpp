/*
 * Times the sale to the front customer and turns each finished sale into money on the stack.
 * Update first settles through UpdateWorkStatus whether the desk works, then counts time and calls
 * Bye, which takes the payment, sends the customer off and moves the queue up. The worker comes
 * from outside through SetCashWorker, or from SetActiveAssistant, which runs for the saved count
 * at start-up and again when that count changes. The order of _clients is the queue: customer i
 * belongs at wait point i.
 */
#include "shop/CashMachine.h"

#include "core/SaveableVariable.h"
#include "items/CollectableItem.h"
#include "items/ICashWorker.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Time.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "shop/CashAssistant.h"
#include "shop/Money.h"
#include "shop/MoneyFactory.h"
#include "shop/ShopClient.h"

namespace gf {

namespace {

// A money item appears this high above the customer who paid.
constexpr float kMoneySpawnHeight = 1.5f;

}  // namespace

void CashMachine::Initialize() {
    Machine::Initialize();
    // The base start-up runs on each call, the cash part once. A second pass would empty a live
    // queue and subscribe again, losing the first token.
    if (_isCashInitialized)
        return;
    _isCashInitialized = true;
    _clients.clear();
    _clients.reserve(_waitPoints.size());
    moneyStack->SetStackSize(maxMoneyCount);
    // Hiring cashiers, and training them, is spending on staff.
    _cashiersCount->SetSpendKind("staff");
    if (auto* cashier = _cashWorkerAssistantObj->GetComponentInChildren<CashAssistant>(true))
        cashier->SpeedLevel()->SetSpendKind("staff");
    _cashiersCount->Initialize();
    // Puts a cashier hired earlier back to work, so the saved count has to be initialized first.
    // The subscription below covers later hires.
    SetActiveAssistant(_cashiersCount->Value());
    _cashiersCountToken =
        _cashiersCount->ValueChangedEvent.Subscribe(this, &CashMachine::SetActiveAssistant);
}

void CashMachine::OnEnable() {
    if (Machine* previous = OptionalPreviousMachine()) {
        _previousMachineToken = previous->CreateMachineEvent.Subscribe(
            this, &CashMachine::OnCreatePreviousMachineEvent);
    }
    _moneyCountToken =
        moneyStack->ChangeItemsCountEvent.Subscribe(this, &CashMachine::OnMoneyCountChanged);
}

void CashMachine::OnDisable() {
    if (Machine* previous = OptionalPreviousMachine())
        previous->CreateMachineEvent.Unsubscribe(_previousMachineToken);
    moneyStack->ChangeItemsCountEvent.Unsubscribe(_moneyCountToken);
    _previousMachineToken = _moneyCountToken = 0;
}

void CashMachine::OnDestroy() {
    // This subscription is kept through OnDisable, so a hire made while the desk is disabled still
    // takes effect. A zero token means Initialize never subscribed.
    if (_cashiersCountToken != 0)
        _cashiersCount->ValueChangedEvent.Unsubscribe(_cashiersCountToken);
    _cashiersCountToken = 0;
    Machine::OnDestroy();
}

void CashMachine::Update() {
    if (!IsCreated())
        return;
    // Checked every frame because SetCashWorker swaps the worker without touching the work status.
    UpdateWorkStatus();
    if (IsWork() && !_clients.empty() && _clients.front()->IsWait()) {
        // The timer is compared before it grows: at 1 second per sale and frames of 0.25 seconds,
        // four frames fill it and the fifth makes the sale.
        if (_byeTimer >= _cashWorker->GetByeTime())
            Bye();
        else
            _byeTimer += time().deltaTime();
        return;
    }
    // An interrupted sale starts over.
    _byeTimer = 0.0f;
}

// Needs a non-empty queue, which Update has checked. The price and the place for the money are
// read before the customer is sent away. The customer must be out of the list before
// RepositionQueue runs, because that is what lowers the others' indices and moves each one place
// forward.
void CashMachine::Bye() {
    ShopClient* client = _clients.front();
    const int cost = client->GetClothesCost();
    const platform::Vec3 at =
        client->transform().position() + platform::Vec3(0.0f, kMoneySpawnHeight, 0.0f);
    Money* money = MoneyFactory::RequireInstance().Create(cost, at, platform::IdentityQuat());
    moneyStack->AddItem(money->gameObject().GetComponent<CollectableItem>());
    if (_moneyFx != nullptr)
        _moneyFx->Play();
    world().audio().Play(platform::Sound::Sale);
    _byeTimer = 0.0f;
    client->MoveToExit();
    _clients.erase(_clients.begin());
    RepositionQueue();
}

void CashMachine::AddClient(ShopClient& client) {
    // The size before the push is the newcomer's index: with two customers queued it goes to wait
    // point 2.
    client.MoveToPos(WaitPoint(_clients.size()), _workerPosition->transform().position());
    _clients.push_back(&client);
}

void CashMachine::RepositionQueue() {
    for (std::size_t i = 0; i < _clients.size(); ++i) {
        const platform::Vec3 look =
            i == 0 ? _workerPosition->transform().position() : WaitPoint(i - 1);
        _clients[i]->MoveToPos(WaitPoint(i), look);
    }
}

// With 3 places, index 5 gives place 2. At least one place has to be configured, or there is no
// last place to fall back on.
platform::Vec3 CashMachine::WaitPoint(std::size_t index) const {
    // Customers past the end of the queue crowd at its last place rather than nowhere.
    if (index >= _waitPoints.size())
        index = _waitPoints.size() - 1;
    return _waitPoints[index]->transform().position();
}

// Turns negative when customers crowd at the last place: 3 places and 5 customers give -2. The
// casts keep the subtraction signed.
int CashMachine::FreeSlotsCount() const {
    return static_cast<int>(_waitPoints.size()) - static_cast<int>(_clients.size());
}

// A hire replaces whoever is serving at that moment. The worker zone does not undo it when the
// player walks out, since DetectCashWorkerArea clears the worker only if the one leaving is the
// one set.
void CashMachine::SetActiveAssistant(int count) {
    if (count <= 0)
        return;
    _cashWorkerAssistantObj->SetActive(true);
    _cashWorker = _cashWorkerAssistantObj->GetComponent<ICashWorker>();
}

void CashMachine::SetMaxMoneyCount(int count) {
    maxMoneyCount = count;
    moneyStack->SetStackSize(count);
}

int CashMachine::MoneyCount() const {
    return moneyStack->Count();
}

bool CashMachine::IsFool() const {
    return moneyStack->IsFool();
}

bool CashMachine::IsEmpty() const {
    return moneyStack->IsEmpty();
}

void CashMachine::UpdateWorkStatus() {
    SetIsWork(_cashWorker != nullptr && !moneyStack->IsFool());
}

void CashMachine::OnCreatePreviousMachineEvent(Machine& /*previous*/) {
    OpenMachine();
}

// Stops or resumes work as soon as the stack changes instead of at the next Update. Changes before
// the desk is created are ignored.
void CashMachine::OnMoneyCountChanged() {
    if (IsCreated())
        UpdateWorkStatus();
}

GF_REGISTER_COMPONENT(CashMachine);

}  // namespace gf
