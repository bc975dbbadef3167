#include "production/DestroyItemsArea.h"

#include <algorithm>

#include "items/CollectableItem.h"
#include "items/IItemCollector.h"
#include "platform/Body.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace gf {
namespace {

// The carrier a body in the zone stands for: on the collider's object or on its Body's.
IItemCollector* CollectorOf(platform::Collider& other) {
    if (auto* collector = other.gameObject().GetComponent<IItemCollector>())
        return collector;
    platform::Body* body = other.attachedBody();
    return body ? body->gameObject().GetComponent<IItemCollector>() : nullptr;
}

}  // namespace

void DestroyItemsArea::Update() {
    if (_timer > 0.0f)
        _timer -= time().deltaTime();
}

void DestroyItemsArea::OnTriggerStay(platform::Collider& other) {
    if (_timer > 0.0f)
        return;
    IItemCollector* collector = CollectorOf(other);
    CollectableItem* item = nullptr;
    if (collector == nullptr || !collector->TryExtractItem(item))
        return;
    // Each flight runs on its own: several items may be on their way at once.
    StartRoutine(DestroyItemCoroutine(item));
}

platform::Routine DestroyItemsArea::DestroyItemCoroutine(CollectableItem* item) {
    _timer = _extractItemCollDown;
    platform::Transform& transform = item->transform();
    const platform::Vec3 start = transform.position();
    const platform::Vec3 end = _destroyItemPoint->transform().position();
    float elapsed = 0.0f;
    while (elapsed < _moveItemDuration) {
        elapsed += time().deltaTime();
        transform.SetPosition(start + (end - start) * std::min(1.0f, elapsed / _moveItemDuration));
        co_await platform::Wait::NextFrame();
    }
    world().Destroy(&item->gameObject());
}

GF_REGISTER_COMPONENT(DestroyItemsArea);

}  // namespace gf
