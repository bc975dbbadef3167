// The delivery machine: once bought, an endless cycle of timed orders. Each order asks for a number
// of devices of one kind, chosen among the created device machines (PrintMachine) of the room; the
// order zone (ExtractItemToOrderArea) counts them in. When the order is full or its time is up the
// drone flies the parcel out through the room's Door and back, a money pile (CollectableMoneySet)
// worth the devices delivered, doubled for a full order, appears by the machine, and the next order
// opens. Order size and order time come from two saved levels (SaveableVariable) and their tables.
// Drives the board's displays (OrderMonitor, DeliveryTimerViewer) through its events and calls.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "platform/base/Event.h"
#include "platform/scene/Curve.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"
#include "production/Machine.h"

namespace platform {
class Animator;
class GameObject;
class ParticleEffect;
}  // namespace platform

namespace gf {

class DeliveryTimerViewer;
class Door;
class LevelRoomLoader;
class PrintMachine;
class SaveableVariable;

class DeliveryMachine : public Machine {
  public:
    template <class F>
    static void Fields(F& f) {
        Machine::Fields(f);
        f("_door", &DeliveryMachine::_door);
        f("_droneAnimator", &DeliveryMachine::_droneAnimator, platform::Required());
        f("_wayPoints", &DeliveryMachine::_wayPoints);
        f("_moveCurve", &DeliveryMachine::_moveCurve);
        f("_rotateCurve", &DeliveryMachine::_rotateCurve);
        f("_mainBox", &DeliveryMachine::_mainBox, platform::Required());
        f("_movingBox", &DeliveryMachine::_movingBox, platform::Required());
        f("_deliveryMonitor", &DeliveryMachine::_deliveryMonitor, platform::Required());
        f("_timerViewer", &DeliveryMachine::_timerViewer, platform::Required());
        f("_circleFx", &DeliveryMachine::_circleFx, platform::Required());
        f("_moneySetPrefab", &DeliveryMachine::_moneySetPrefab, platform::Required());
        f("_spawnMoneyPoint", &DeliveryMachine::_spawnMoneyPoint, platform::Required());
        f("_printMachines", &DeliveryMachine::_printMachines);
        f("_orderSizeLevel", &DeliveryMachine::_orderSizeLevel, platform::Required());
        f("_orderSizeByLevelValues", &DeliveryMachine::_orderSizeByLevelValues,
          platform::Range(1, 1000));
        f("_orderTimeLevel", &DeliveryMachine::_orderTimeLevel, platform::Required());
        f("_orderTimeByLevelValues", &DeliveryMachine::_orderTimeByLevelValues);
        f("_roomLoader", &DeliveryMachine::_roomLoader, platform::Required());
        f("_opener", &DeliveryMachine::_opener);
    }

    static constexpr const char* IsMoveAnimatorKey = "IsMove";

    // The drone's trip, in seconds from the moment the order closes.
    static constexpr float LoadingLegStart = 0.5f;   // off from its rest place to the machine
    static constexpr float OutwardLegStart = 2.5f;   // away with the parcel
    static constexpr float FarWait = 3.0f;           // at the far end
    static constexpr float ReturnLegStart = 13.5f;   // back to the machine
    static constexpr float NextOrderTime = 21.5f;    // home with an empty hook: next order
    static constexpr float TripEnd = 23.5f;          // at rest again
    static constexpr float ShortLegDuration = 2.0f;  // legs 1 and 4
    static constexpr float LongLegDuration = 8.0f;   // legs 2 and 3
    static constexpr float MoneySetDelay = 1.0f;     // after the parcel is loaded
    static constexpr float StartOrderDelay = 3.0f;   // from the purchase to the first order
    static constexpr float NavMeshBakeDelay = 2.0f;  // from the purchase to the new floor

    // Raised with the machine whenever the ordered kind is written.
    platform::Event<DeliveryMachine&> ChangeCreatingClothesTypeEvent;
    // Raised with the count whenever the delivered count is written.
    platform::Event<int> ChangeCurrentCountEvent;
    // Raised with the size whenever the order size is written.
    platform::Event<int> ChangeOrderSizeEvent;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The base creation, then the start of the order cycle (at every level start for a bought
    // machine): the two levels, the opener hidden, the floor rebuilt 2 s later, the first order 3 s
    // later.
    void CreateMachine() override;

    // Counts one device that has arrived from the order zone; one more than the order wants is not
    // counted. A full order sends the drone off on the next frame.
    void AddResourceToOrder();

    gf::ClothesType ClothesType() const { return _clothesType; }
    void SetClothesType(gf::ClothesType type);
    int OrderSize() const { return _orderSize; }
    int CurrentCount() const { return _currentCount; }
    // Seconds left in the open order; below 0 by at most one frame.
    float NextDeliveryTime() const { return _nextDeliveryTime; }

    // What the run has seen, for the report: orders closed full, orders closed by time, coins paid.
    int CompletedOrders() const { return _completedOrders; }
    int TimedOutOrders() const { return _timedOutOrders; }
    int PaidCoins() const { return _paidCoins; }

    void CollectLevels(std::vector<NamedLevel>& levels) const override {
        levels.push_back({"order_size", _orderSizeLevel});
        levels.push_back({"order_time", _orderTimeLevel});
    }

  private:
    friend struct DeliveryMachineTestAccess;

    void SetOrderSize(int value);
    void SetCurrentCount(int value);
    void OnOrderSizeLevelChanged(int level);
    void OnOrderTimeLevelChanged(int level);
    // The table entry for `level`, or the last one when the table is short.
    template <class T>
    static T TableValue(const std::vector<T>& table, int level);
    // A message naming the object and the field when a table misses levels.
    void CheckTable(std::size_t size, const SaveableVariable* level, const char* field) const;

    void GenerateNewOrder();
    gf::ClothesType RandomizeType();
    void DeliveryOrder();

    platform::Routine BakeRoomMeshCoroutine(float delay);
    platform::Routine GenerateStartOrderCoroutine(float delay);
    platform::Routine DeliveryOrderCoroutine();
    platform::Routine DoorOpenCloseCoroutine(double start);
    platform::Routine SpawnMoneySetCoroutine(float delay);
    // One leg of the drone from where it stands to waypoint `to`, `duration` seconds from
    // `startsAt` (game time).
    platform::Routine MoveDrone(std::size_t to, double startsAt, float duration);
    // Waits until the game time `at` (not at all when it has passed).
    platform::Routine WaitUntil(double at);

    // Scene configuration.
    Door* _door = nullptr;
    platform::Animator* _droneAnimator = nullptr;
    std::vector<platform::GameObject*> _wayPoints;
    platform::Curve _moveCurve = platform::Curve::Linear();
    platform::Curve _rotateCurve = platform::Curve::Linear();
    platform::GameObject* _mainBox = nullptr;
    platform::GameObject* _movingBox = nullptr;
    platform::GameObject* _deliveryMonitor = nullptr;
    DeliveryTimerViewer* _timerViewer = nullptr;
    platform::ParticleEffect* _circleFx = nullptr;
    const platform::Template* _moneySetPrefab = nullptr;
    platform::GameObject* _spawnMoneyPoint = nullptr;
    std::vector<PrintMachine*> _printMachines;
    SaveableVariable* _orderSizeLevel = nullptr;
    std::vector<int> _orderSizeByLevelValues;
    SaveableVariable* _orderTimeLevel = nullptr;
    std::vector<float> _orderTimeByLevelValues;
    LevelRoomLoader* _roomLoader = nullptr;
    platform::GameObject* _opener = nullptr;

    // State.
    gf::ClothesType _clothesType = gf::ClothesType::WATCH;
    int _orderSize = 0;
    int _currentCount = 0;
    float _orderTime = 0.0f;
    float _nextDeliveryTime = 0.0f;
    int _completedOrders = 0;
    int _timedOutOrders = 0;
    int _paidCoins = 0;
    std::vector<const PrintMachine*> _orderable;  // RandomizeType's list, kept for its capacity
    platform::EventToken _orderSizeToken = 0;
    platform::EventToken _orderTimeToken = 0;
    platform::RoutineHandle _bakeRoutine;
    platform::RoutineHandle _startOrderRoutine;
    platform::RoutineHandle _deliveryRoutine;
    platform::RoutineHandle _doorRoutine;
};

}  // namespace gf
