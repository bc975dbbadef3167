// The order zone by the delivery machine: from anyone standing in it, takes devices of the
// ordered kind (any colour), one per pause, and flies each in an arc to the DeliveryMachine, which
// counts it when it arrives. Takes nothing while no order is open or the order is full. Works in
// physics steps with carriers' IItemCollector; follows the machine's ordered kind.
#pragma once

#include "items/ClothesType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class DeliveryMachine;

class ExtractItemToOrderArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_deliveryMachine", &ExtractItemToOrderArea::_deliveryMachine);
        f("_extractItemCollDown", &ExtractItemToOrderArea::_extractItemCollDown);
        f("_moveItemDuration", &ExtractItemToOrderArea::_moveItemDuration);
        f("_collectingItemPoint", &ExtractItemToOrderArea::_collectingItemPoint,
          platform::Required());
        f("_flyHight", &ExtractItemToOrderArea::_flyHight);
        f("_hightCurve", &ExtractItemToOrderArea::_hightCurve);
    }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

    // The delivery machine whose orders it takes devices for.
    DeliveryMachine* Machine() const { return _deliveryMachine; }

  private:
    void OnClothesTypeChanged(DeliveryMachine& machine);
    platform::Routine AddItemCoroutine(platform::ObjectId item);

    // Scene configuration.
    DeliveryMachine* _deliveryMachine = nullptr;
    float _extractItemCollDown = 0.2f;
    float _moveItemDuration = 0.5f;
    platform::GameObject* _collectingItemPoint = nullptr;
    float _flyHight = 1.5f;
    platform::Curve _hightCurve;

    // State.
    ClothesType _itemsType = ClothesType::WATCH;
    float _timer = 0.0f;
    platform::EventToken _typeToken = 0;
};

}  // namespace gf
