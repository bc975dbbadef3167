/*
 * Runs a customer as a chain of routines, each handing over to the next through StartBehaviour.
 * Initialize starts the walk to the shelf, which ends either in the cash queue with a device or in
 * a walk out, a pause and another try. From the queue on, outside calls to MoveToPos and
 * MoveToExit choose the next step. The shelf flag is set and cleared where the behaviour changes,
 * since the spawner reads it each frame to count who is waiting for a device.
 */
#include "shop/ShopClient.h"

#include "items/AgentMover.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/ItemsStack.h"
#include "platform/base/Interpolation.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/HangerMachine.h"
#include "shop/CashesQueue.h"

namespace gf {

namespace interpolation = platform::interpolation;

namespace {

// How long a customer lingers at the shelf before it decides.
constexpr float kLookAtShelfSeconds = 1.5f;
// Checks of the walk to the shelf, and of the walks out.
constexpr float kShelfWalkCheckSeconds = 1.0f;
constexpr float kExitWalkCheckSeconds = 3.0f;
// How long a customer waits outside before it tries again.
constexpr float kRetryDelaySeconds = 10.0f;
// Checks of a walk to a queue place, and the turn that follows.
constexpr float kMinQueueCheckSeconds = 0.2f;
constexpr float kMaxQueueCheckSeconds = 1.0f;
constexpr float kMinTurnSeconds = 0.4f;
constexpr float kMaxTurnSeconds = 1.0f;
// Priority offsets: walking in outranks nobody less than walking out.
constexpr int kWalkInPriorityOffset = 3;
constexpr int kWalkOutPriorityOffset = 2;

}  // namespace

void ShopClient::Awake() {
    _mover = gameObject().GetComponent<AgentMover>();
    _baseSpeed = random().Range(_minSpeed, _maxSpeed);
    _mover->SetMaxSpeed(_baseSpeed);
}

void ShopClient::Start() {
    _spawnPos = transform().position();
}

// Both pointers are set before the walk starts because its routine uses them. They are not owned
// and must stay valid while the customer shops.
void ShopClient::Initialize(HangerMachine& hanger, CashesQueue& queue) {
    _hanger = &hanger;
    _queue = &queue;
    MoveToHanger();
}

void ShopClient::MoveToPos(const platform::Vec3& targetPos, const platform::Vec3& lookPoint) {
    StartBehaviour(GoToPosCoroutine(targetPos, lookPoint));
}

void ShopClient::MoveToExit() {
    StartBehaviour(MoveToExitCoroutine());
}

// Looks at the device by taking it off the stack and putting it straight back. An item without a
// Clothes component also counts as 0.
int ShopClient::GetClothesCost() {
    CollectableItem* item = nullptr;
    if (!itemsStack->TryExtract(item))
        return 0;
    itemsStack->AddItem(item);
    const Clothes* clothes = item->gameObject().GetComponent<Clothes>();
    return clothes != nullptr ? clothes->Cost() : 0;
}

void ShopClient::MoveToHanger() {
    _isAtOrBoundForShelf = true;
    StartBehaviour(MoveToHangerCoroutine());
}

void ShopClient::GoExitAndRetry() {
    _isAtOrBoundForShelf = false;
    StartBehaviour(GoOutAndRetryCoroutine());
}

// The shelf may have nothing left by now; the customer then joins the queue without a device.
void ShopClient::TakeClothes() {
    _isAtOrBoundForShelf = false;
    if (Clothes* clothes = _hanger->ExtractClothes())
        itemsStack->AddItem(clothes->gameObject().GetComponent<CollectableItem>());
    StandToCashQueue();
}

void ShopClient::StandToCashQueue() {
    _queue->AddClient(*this);
}

// Only announces the departure. The spawner's handler destroys the object, so nothing may use this
// customer after the call.
void ShopClient::Destroy() {
    if (DestroyEvent.HasHandlers())
        DestroyEvent.Raise(*this);
}

void ShopClient::StartBehaviour(platform::Routine routine) {
    // A behaviour may replace itself: it then ends at its next wait.
    StopRoutine(_currentBehaviourCoroutine);
    _currentBehaviourCoroutine = StartRoutine(std::move(routine));
}

platform::Routine ShopClient::MoveToHangerCoroutine() {
    _mover->SetMaxSpeed(_baseSpeed);
    // The upper bound of an integer Range is exclusive, hence the + 1: with the defaults this
    // draws 43 to 60, while walking out uses a fixed 42.
    _mover->SetPriority(random().Range(_minPriority + kWalkInPriorityOffset, _maxPriority + 1));
    _mover->MoveToPos(_hanger->TakeClothesPoint());
    // Waiting before the first check means arrival is noticed late: reaching the shelf after 3.2 s
    // is seen at about 4 s, and the decision falls at about 5.5 s.
    do {
        co_await platform::Wait::Seconds(kShelfWalkCheckSeconds);
    } while (!_mover->IsMoveEnd());
    co_await platform::Wait::Seconds(kLookAtShelfSeconds);
    if (_queue->HasFreeSlot())
        TakeClothes();
    else
        GoExitAndRetry();
}

// Takes its vectors by value, because the references passed to MoveToPos may be gone when the
// routine resumes after a wait.
platform::Routine ShopClient::GoToPosCoroutine(platform::Vec3 targetPos,
                                               platform::Vec3 lookTarget) {
    const float checkInterval = random().Range(kMinQueueCheckSeconds, kMaxQueueCheckSeconds);
    _isWait = false;
    _mover->MoveToPos(targetPos);
    do {
        co_await platform::Wait::Seconds(checkInterval);
    } while (!_mover->IsMoveEnd());

    const platform::Quat from = transform().rotation();
    platform::Vec3 flat = lookTarget - transform().position();
    flat.y = 0.0f;
    // A look point straight above or below leaves no direction to face, so the customer keeps its
    // rotation.
    const platform::Quat to = glm::dot(flat, flat) < AgentMover::ZeroDirectionSqr
                                  ? from
                                  : interpolation::LookRotation(flat);
    const float duration = random().Range(kMinTurnSeconds, kMaxTurnSeconds);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        // Capped so that the last frame lands exactly on `to` rather than turning past it.
        const float t = elapsed / duration < 1.0f ? elapsed / duration : 1.0f;
        transform().SetRotation(interpolation::Nlerp(from, to, t));
        co_await platform::Wait::NextFrame();
    }
    // Reached only after both walk and turn; a behaviour replaced earlier leaves this false.
    _isWait = true;
}

platform::Routine ShopClient::MoveToExitCoroutine() {
    co_await WalkOutCoroutine();
    CollectableItem* item = nullptr;
    if (itemsStack->TryExtract(item)) {
        if (Clothes* clothes = item->gameObject().GetComponent<Clothes>())
            clothes->Destroy();
    }
    Destroy();
}

platform::Routine ShopClient::GoOutAndRetryCoroutine() {
    co_await WalkOutCoroutine();
    co_await platform::Wait::Seconds(kRetryDelaySeconds);
    // Replaces this routine with a new shelf walk, so repeated tries do not nest.
    MoveToHanger();
}

// Awaited by the two leaving behaviours rather than started through StartBehaviour, which would
// stop the one waiting for it.
platform::Routine ShopClient::WalkOutCoroutine() {
    _mover->SetMaxSpeed(_baseSpeed);
    _mover->SetPriority(_minPriority + kWalkOutPriorityOffset);
    _mover->MoveToPos(_spawnPos);
    do {
        co_await platform::Wait::Seconds(kExitWalkCheckSeconds);
    } while (!_mover->IsMoveEnd());
}

GF_REGISTER_COMPONENT(ShopClient);

}  // namespace gf
