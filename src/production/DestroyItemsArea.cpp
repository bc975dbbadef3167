/*
 * Takes items from collectors inside the trigger and flies each to the waste point. Update runs
 * the cooldown down, OnTriggerStay extracts an item once it is over, and the item's routine sets
 * it again and moves the item.
 */
#include "production/DestroyItemsArea.h"

#include <algorithm>

#include "items/CollectableItem.h"
#include "items/IItemCollector.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void DestroyItemsArea::Update() {
    if (_timer > 0.0f)
        _timer -= time().deltaTime();
}

void DestroyItemsArea::OnTriggerStay(platform::Collider& other) {
    // Must come before TryExtractItem, which would otherwise take an item during the cooldown.
    if (_timer > 0.0f)
        return;
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    CollectableItem* item = nullptr;
    if (collector == nullptr || !collector->TryExtractItem(item))
        return;
    // Each flight runs on its own: several items may be on their way at once.
    StartRoutine(DestroyItemCoroutine(item));
}

platform::Routine DestroyItemsArea::DestroyItemCoroutine(CollectableItem* item) {
    // Set only once there is an item, so a failed extraction costs no cooldown.
    _timer = _extractItemCollDown;
    platform::Transform& transform = item->transform();
    const platform::Vec3 start = transform.position();
    const platform::Vec3 end = _destroyItemPoint->transform().position();
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division. With 0.3 and frames of 0.2
    // seconds, the item goes two thirds of the way, then exactly to the end.
    while (elapsed < _moveItemDuration) {
        elapsed += time().deltaTime();
        transform.SetPosition(start + (end - start) * std::min(1.0f, elapsed / _moveItemDuration));
        co_await platform::Wait::NextFrame();
    }
    world().Destroy(&item->gameObject());
}

GF_REGISTER_COMPONENT(DestroyItemsArea);

}  // namespace gf
