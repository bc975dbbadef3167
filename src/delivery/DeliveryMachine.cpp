/*
 * Runs the delivery cycle by handing control between a per-frame timer and timed routines.
 * CreateMachine loads both levels, puts the drone at rest and schedules the first order;
 * GenerateNewOrder opens an order and Update counts it down. AddResourceToOrder ends a full order
 * by zeroing that same timer, so full and late orders both close in DeliveryOrder. That starts
 * DeliveryOrderCoroutine, which flies the drone, starts the pay-out and calls GenerateNewOrder
 * again. Kind, count and size are written through setters that raise events, so listeners follow
 * each change.
 */
#include "delivery/DeliveryMachine.h"

#include <algorithm>
#include <iostream>

#include "core/LevelRoomLoader.h"
#include "core/SaveableVariable.h"
#include "delivery/DeliveryTimerViewer.h"
#include "delivery/Door.h"
#include "items/Clothes.h"
#include "platform/app/World.h"
#include "platform/base/Interpolation.h"
#include "platform/base/Time.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/PrintMachine.h"
#include "shop/CollectableMoneySet.h"

namespace gf {

// --- Set-up and the order levels ---

void DeliveryMachine::Start() {
    CheckTable(_orderSizeByLevelValues.size(), _orderSizeLevel, "_orderSizeByLevelValues");
    CheckTable(_orderTimeByLevelValues.size(), _orderTimeLevel, "_orderTimeByLevelValues");
    // RandomizeType adds at most one entry per print machine, so this capacity is enough for its
    // refills.
    _orderable.reserve(_printMachines.size());
    Machine::Start();
}

void DeliveryMachine::OnDestroy() {
    // A token of 0 means CreateMachine never subscribed. Otherwise the handler must go, or the
    // level would later call a destroyed machine.
    if (_orderSizeToken != 0)
        _orderSizeLevel->ValueChangedEvent.Unsubscribe(_orderSizeToken);
    if (_orderTimeToken != 0)
        _orderTimeLevel->ValueChangedEvent.Unsubscribe(_orderTimeToken);
    _orderSizeToken = _orderTimeToken = 0;
    Machine::OnDestroy();
}

void DeliveryMachine::CheckTable(std::size_t size, const SaveableVariable* level,
                                 const char* field) const {
    // Levels start at 0, so a maximum of 10 needs 11 entries.
    const std::size_t needed = static_cast<std::size_t>(level->MaxValue()) + 1;
    if (size >= needed)
        return;
    std::cerr << gameObject().Path() << ": DeliveryMachine." << field << " has " << size
              << " entries, needs " << needed << " (one per level of " << level->gameObject().Path()
              << "); the last one stands for the missing levels\n";
}

template <class T>
T DeliveryMachine::TableValue(const std::vector<T>& table, int level) {
    // Must come before the clamp, whose upper bound would be -1 for an empty table.
    if (table.empty())
        return T{};
    const auto last = static_cast<int>(table.size()) - 1;
    // With the entries 3, 5 and 8, level 1 gives 5, level 4 gives 8 and a negative level gives 3.
    return table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

void DeliveryMachine::CreateMachine() {
    Machine::CreateMachine();

    // Value() is still 0 before the level has loaded, so Initialize comes first; if the level's
    // owner has already done it, this does nothing.
    _orderSizeLevel->Initialize();
    SetOrderSize(TableValue(_orderSizeByLevelValues, _orderSizeLevel->Value()));
    // CreateMachine can run more than once; the token check keeps a second run from subscribing
    // twice and handling each change twice.
    if (_orderSizeToken == 0) {
        _orderSizeToken = _orderSizeLevel->ValueChangedEvent.Subscribe(
            this, &DeliveryMachine::OnOrderSizeLevelChanged);
    }
    _orderTimeLevel->Initialize();
    _orderTime = TableValue(_orderTimeByLevelValues, _orderTimeLevel->Value());
    if (_orderTimeToken == 0) {
        _orderTimeToken = _orderTimeLevel->ValueChangedEvent.Subscribe(
            this, &DeliveryMachine::OnOrderTimeLevelChanged);
    }
    // Keeps Update from counting down until the first order opens.
    SetIsWork(false);
    if (_opener != nullptr)
        _opener->SetActive(false);

    // A cycle already under way starts over: the drone is put back at rest.
    StopRoutine(_deliveryRoutine);
    StopRoutine(_doorRoutine);
    platform::Transform& drone = _droneAnimator->transform();
    drone.SetPosition(_wayPoints[0]->transform().position());
    drone.SetRotation(_wayPoints[0]->transform().rotation());
    _droneAnimator->SetBool(IsMoveAnimatorKey, false);
    _mainBox->SetActive(true);
    _movingBox->SetActive(false);

    StopRoutine(_bakeRoutine);
    _bakeRoutine = StartRoutine(BakeRoomMeshCoroutine(NavMeshBakeDelay));
    // A start still pending from an earlier call is dropped, so that only one first order opens.
    StopRoutine(_startOrderRoutine);
    _startOrderRoutine = StartRoutine(GenerateStartOrderCoroutine(StartOrderDelay));
}

void DeliveryMachine::OnOrderSizeLevelChanged(int level) {
    SetOrderSize(TableValue(_orderSizeByLevelValues, level));
}

void DeliveryMachine::OnOrderTimeLevelChanged(int level) {
    // Affects the next order only: GenerateNewOrder copies this time into the countdown when an
    // order opens. A new order size, by contrast, applies to the open order at once.
    _orderTime = TableValue(_orderTimeByLevelValues, level);
}

void DeliveryMachine::SetClothesType(gf::ClothesType type) {
    _clothesType = type;
    ChangeCreatingClothesTypeEvent.Raise(*this);
}

void DeliveryMachine::SetOrderSize(int value) {
    _orderSize = value;
    ChangeOrderSizeEvent.Raise(value);
}

void DeliveryMachine::SetCurrentCount(int value) {
    _currentCount = value;
    ChangeCurrentCountEvent.Raise(value);
}

// --- The order ---

void DeliveryMachine::Update() {
    if (!IsCreated() || !IsWork())
        return;
    _nextDeliveryTime -= time().deltaTime();
    if (_nextDeliveryTime <= 0.0f)
        DeliveryOrder();
}

void DeliveryMachine::AddResourceToOrder() {
    if (_currentCount < _orderSize)
        SetCurrentCount(_currentCount + 1);
    // Leaves the closing to Update. With a size of 3, the third device brings the count to 3 and
    // zeroes the timer, and the next Update while the order is open calls DeliveryOrder.
    if (_currentCount == _orderSize)
        _nextDeliveryTime = 0.0f;
}

void DeliveryMachine::GenerateNewOrder() {
    SetClothesType(RandomizeType());
    _nextDeliveryTime = _orderTime;
    SetIsWork(true);
    _circleFx->Play();
    _deliveryMonitor->SetActive(true);
}

gf::ClothesType DeliveryMachine::RandomizeType() {
    _orderable.clear();
    for (const PrintMachine* machine : _printMachines) {
        if (machine->gameObject().activeInHierarchy() && machine->IsCreated())
            _orderable.push_back(machine);
    }
    // With no created and active machine to choose from, the order still needs a kind, so it falls
    // back to a fixed one.
    if (_orderable.empty())
        return gf::ClothesType::WATCH;
    const int pick = world().random().Range(0, static_cast<int>(_orderable.size()));
    return _orderable[static_cast<std::size_t>(pick)]->ClothesType();
}

void DeliveryMachine::DeliveryOrder() {
    // Cleared first, so Update cannot close the same order again on the following frames while the
    // drone is away.
    SetIsWork(false);
    _circleFx->Stop();
    if (_currentCount >= _orderSize)
        ++_completedOrders;
    else
        ++_timedOutOrders;
    // The previous trip may still be on its last leg, since an order opens before that leg is
    // flown. Stopping it keeps two routines from moving the drone at once.
    StopRoutine(_deliveryRoutine);
    _deliveryRoutine = StartRoutine(DeliveryOrderCoroutine());
}

// --- Timed routines: the start of the cycle, the drone's trip, the door, the pay-out ---

platform::Routine DeliveryMachine::BakeRoomMeshCoroutine(float delay) {
    co_await platform::Wait::Seconds(delay);
    _roomLoader->BakeRoomNavMesh();
}

platform::Routine DeliveryMachine::GenerateStartOrderCoroutine(float delay) {
    _deliveryMonitor->SetActive(false);
    _circleFx->Stop();
    _timerViewer->StartBackCounting(delay);
    co_await platform::Wait::Seconds(delay);
    GenerateNewOrder();
}

platform::Routine DeliveryMachine::DeliveryOrderCoroutine() {
    // Every step is timed from the moment the order closed, so the trip keeps its schedule.
    const double start = time().time();
    StopRoutine(_doorRoutine);
    // Runs beside the flight, not within it, and shares its start time, so door and drone stay in
    // step.
    _doorRoutine = StartRoutine(DoorOpenCloseCoroutine(start));
    _droneAnimator->SetBool(IsMoveAnimatorKey, true);
    co_await WaitUntil(start + LoadingLegStart);

    // 1. From its rest place down to the machine.
    co_await MoveDrone(1, start + LoadingLegStart, ShortLegDuration);

    // 2. The parcel is hooked on; the pile is worked out now and laid out a second later.
    _deliveryMonitor->SetActive(false);
    _mainBox->SetActive(false);
    _movingBox->SetActive(true);
    // Must start before the count is cleared below: the routine reads the delivered count in its
    // first step, ahead of its wait, and a count of 0 pays nothing.
    StartRoutine(SpawnMoneySetCoroutine(MoneySetDelay));
    SetCurrentCount(0);
    // Counts down 21.5 - 2.5 = 19 seconds, the time from loading the parcel to the next order.
    _timerViewer->StartBackCounting(NextOrderTime - OutwardLegStart);
    co_await MoveDrone(2, start + OutwardLegStart, LongLegDuration);

    // 3. At the far end, then back to the machine.
    co_await WaitUntil(start + ReturnLegStart);
    // The outward leg ends at 2.5 + 8 = 10.5 seconds; the three seconds at the far end bring the
    // return to 13.5, and its eight seconds end at 21.5, when the next order opens.
    co_await MoveDrone(1, start + ReturnLegStart, LongLegDuration);

    // 4. The next order opens as the drone returns to its rest place.
    GenerateNewOrder();
    _mainBox->SetActive(true);
    _movingBox->SetActive(false);
    // The new order is already open during these two seconds. If it closes within them,
    // DeliveryOrder replaces this routine and the next trip sets off from wherever the drone is.
    co_await MoveDrone(0, start + NextOrderTime, ShortLegDuration);
    _droneAnimator->SetBool(IsMoveAnimatorKey, false);
}

platform::Routine DeliveryMachine::DoorOpenCloseCoroutine(double start) {
    // Open while the drone flies out, and again while it comes back.
    co_await WaitUntil(start + 3.5);
    _door->SetIsOpen(true);
    co_await WaitUntil(start + 5.5);
    _door->SetIsOpen(false);
    co_await WaitUntil(start + 18.5);
    _door->SetIsOpen(true);
    co_await WaitUntil(start + 20.5);
    _door->SetIsOpen(false);
}

platform::Routine DeliveryMachine::SpawnMoneySetCoroutine(float delay) {
    if (_currentCount == 0)
        co_return;
    // Worked out before the wait, because the count is cleared and the kind can change later. At a
    // cost of 10, three devices of an order for five pay 30, while all five pay 50 doubled, 100.
    int sum = Clothes::GetCostByType(_clothesType) * _currentCount;
    if (_currentCount == _orderSize)
        sum *= 2;
    co_await platform::Wait::Seconds(delay);
    const platform::Transform& at = _spawnMoneyPoint->transform();
    platform::GameObject* pile =
        world().Instantiate(*_moneySetPrefab, at.position(), at.rotation(), gameObject().parent());
    pile->GetComponent<CollectableMoneySet>()->SetMoneyCount(sum);
    // Added when the pile appears, not when the player collects it.
    _paidCoins += sum;
}

platform::Routine DeliveryMachine::MoveDrone(std::size_t to, double startsAt, float duration) {
    platform::Transform& drone = _droneAnimator->transform();
    // Taken once before the loop, because the drone's own transform changes each frame; reading it
    // inside would blend from an already moved pose. It also lets a leg begin wherever an
    // interrupted trip left the drone.
    const platform::Vec3 fromPosition = drone.position();
    const platform::Quat fromRotation = drone.rotation();
    const platform::Transform& finish = _wayPoints[to]->transform();
    const platform::Vec3 toPosition = finish.position();
    const platform::Quat toRotation = finish.rotation();
    for (;;) {
        // Progress comes from the clock, not from summed frame times: two seconds into an
        // eight-second leg gives 0.25. A leg that starts a frame late therefore still ends on
        // schedule.
        const float f = static_cast<float>(time().time() - startsAt) / duration;
        if (f >= 1.0f)
            break;
        // Holds curve values outside 0 to 1 at the ends, so the drone cannot overshoot the
        // waypoint.
        const float move = std::clamp(_moveCurve.Evaluate(f), 0.0f, 1.0f);
        const float turn = std::clamp(_rotateCurve.Evaluate(f), 0.0f, 1.0f);
        drone.SetPosition(fromPosition + (toPosition - fromPosition) * move);
        drone.SetRotation(platform::interpolation::Nlerp(fromRotation, toRotation, turn));
        co_await platform::Wait::NextFrame();
    }
    // The loop ends without placing the drone for the final frame, so the exact pose is set here
    // and the next leg starts from it.
    drone.SetPosition(toPosition);
    drone.SetRotation(toRotation);
}

platform::Routine DeliveryMachine::WaitUntil(double at) {
    const double now = time().time();
    if (now < at)
        co_await platform::Wait::Seconds(at - now);
}

GF_REGISTER_COMPONENT(DeliveryMachine);

}  // namespace gf
