/*
 * Hands items from the output stack to carriers inside the physics callback, while Update runs
 * down the one cooldown that the whole zone shares.
 */
#include "production/GetItemArea.h"

#include "items/CollectableItem.h"
#include "items/IItemCollector.h"
#include "items/ItemsStack.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void GetItemArea::Update() {
    if (_timer > 0.0f)
        _timer -= time().deltaTime();
}

void GetItemArea::OnTriggerStay(platform::Collider& other) {
    if (itemsStack->IsEmpty() || _timer > 0.0f)
        return;
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    if (collector == nullptr)
        return;
    // With both flags set, a carrier has to collect both kinds to be served.
    if ((_onlyDye && !collector->DyeCollecting()) ||
        (_onlyClothes && !collector->ClothesCollecting()))
        return;
    CollectableItem* item = nullptr;
    // The carrier is asked for room first, because a successful TryExtract gives up the item and
    // it must then have a taker.
    if (!collector->CanAddItem() || !itemsStack->TryExtract(item))
        return;
    collector->AddItem(item);
    _timer = _takeItemCollDown;
}

GF_REGISTER_COMPONENT(GetItemArea);

}  // namespace gf
