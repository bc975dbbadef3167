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
    if (_timer > 0.0f)
        return;
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    CollectableItem* item = nullptr;
    if (collector == nullptr || !collector->TryExtractItem(item))
        return;
    // Each flight runs on its own: several items may be on their way at once.
    StartRoutine(DestroyItemCoroutine(item->gameObject().id()));
}

platform::Routine DestroyItemsArea::DestroyItemCoroutine(platform::ObjectId item) {
    _timer = _extractItemCollDown;
    // Taken from its carrier, the item belongs nowhere else: it goes when the flight ends, however
    // it ends (also when the routine is stopped on the way).
    struct Disposal {
        platform::World& world;
        platform::ObjectId item;
        ~Disposal() { world.Destroy(world.Resolve(item)); }
    } disposal{world(), item};

    const platform::GameObject* object = world().Resolve(item);
    if (object == nullptr)
        co_return;
    const platform::Vec3 start = object->transform().position();
    const platform::Vec3 end = _destroyItemPoint->transform().position();
    float elapsed = 0.0f;
    while (elapsed < _moveItemDuration) {
        elapsed += time().deltaTime();
        // The item may go on the way (a device with its replaced factory).
        platform::GameObject* flying = world().Resolve(item);
        if (flying == nullptr)
            co_return;
        flying->transform().SetPosition(start + (end - start) *
                                                    std::min(1.0f, elapsed / _moveItemDuration));
        co_await platform::Wait::NextFrame();
    }
}

GF_REGISTER_COMPONENT(DestroyItemsArea);

}  // namespace gf
