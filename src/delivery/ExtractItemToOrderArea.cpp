/*
 * Moves devices from a carrier into the order in two stages. OnTriggerStay checks the machine's
 * state and the pause timer, asks the carrier for a device of the cached kind and starts a
 * routine. The routine flies the device to the collecting point, destroys it and only then adds it
 * to the order. The machine's event keeps the cached kind current.
 */
#include "delivery/ExtractItemToOrderArea.h"

#include <algorithm>

#include "delivery/DeliveryMachine.h"
#include "items/Clothes.h"
#include "items/IItemCollector.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void ExtractItemToOrderArea::Start() {
    _typeToken = _deliveryMachine->ChangeCreatingClothesTypeEvent.Subscribe(
        this, &ExtractItemToOrderArea::OnClothesTypeChanged);
    // Takes the kind already set, without waiting for a change.
    _itemsType = _deliveryMachine->ClothesType();
}

void ExtractItemToOrderArea::OnDestroy() {
    // Token 0 means Start never subscribed, so there is nothing to undo.
    if (_typeToken != 0)
        _deliveryMachine->ChangeCreatingClothesTypeEvent.Unsubscribe(_typeToken);
    _typeToken = 0;
}

void ExtractItemToOrderArea::OnClothesTypeChanged(DeliveryMachine& machine) {
    _itemsType = machine.ClothesType();
}

void ExtractItemToOrderArea::Update() {
    if (_timer > 0.0f)
        _timer -= time().deltaTime();
}

void ExtractItemToOrderArea::OnTriggerStay(platform::Collider& other) {
    if (!_deliveryMachine->IsCreated() || !_deliveryMachine->IsWork() ||
        _deliveryMachine->CurrentCount() >= _deliveryMachine->OrderSize() || _timer > 0.0f)
        return;
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    Clothes* clothes = nullptr;
    if (collector == nullptr || !collector->TryExtractClothes(clothes, _itemsType))
        return;
    // The pause starts only after a successful take; a failed try leaves the next physics step
    // free to ask again.
    _timer = _extractItemCollDown;
    // The routine gets the id, not the pointer, since the device may be destroyed between frames.
    StartRoutine(AddItemCoroutine(clothes->gameObject().id()));
}

platform::Routine ExtractItemToOrderArea::AddItemCoroutine(platform::ObjectId item) {
    const platform::GameObject* object = world().Resolve(item);
    if (object == nullptr)
        co_return;
    const platform::Vec3 start = object->transform().position();
    const platform::Vec3 finish = _collectingItemPoint->transform().position();
    float elapsed = 0.0f;
    while (elapsed < _moveItemDuration) {
        elapsed += time().deltaTime();
        // Elapsed 0.53 of 0.5 seconds gives 1.06, so the straight part of the path is clamped to
        // end at the finish. A duration of zero skips the loop and with it this division.
        const float f = elapsed / _moveItemDuration;
        // The device may go on the way (with its replaced factory): then it never arrives.
        platform::GameObject* flying = world().Resolve(item);
        if (flying == nullptr)
            co_return;
        flying->transform().SetPosition(
            start + (finish - start) * std::clamp(f, 0.0f, 1.0f) +
            platform::Vec3(0.0f, _flyHight * _hightCurve.Evaluate(f), 0.0f));
        co_await platform::Wait::NextFrame();
    }
    platform::GameObject* arrived = world().Resolve(item);
    if (arrived == nullptr)
        co_return;
    arrived->GetComponent<Clothes>()->Destroy();
    _deliveryMachine->AddResourceToOrder();
}

GF_REGISTER_COMPONENT(ExtractItemToOrderArea);

}  // namespace gf
