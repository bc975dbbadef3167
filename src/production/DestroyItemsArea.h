// The waste zone: a carrier standing in it gives up any item, one per cooldown, and the item
// flies to the waste point and is destroyed there. Works in physics steps with carriers'
// IItemCollector; the flights are timed routines of their own, several at once. A flight cut short
// (the zone hidden or destroyed on the way) destroys its item at once; an item that goes on the
// way (with its factory) ends its flight.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"

namespace gf {

class DestroyItemsArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_extractItemCollDown", &DestroyItemsArea::_extractItemCollDown);
        f("_destroyItemPoint", &DestroyItemsArea::_destroyItemPoint, platform::Required());
        f("_moveItemDuration", &DestroyItemsArea::_moveItemDuration);
    }

    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

  private:
    platform::Routine DestroyItemCoroutine(platform::ObjectId item);

    float _extractItemCollDown = 0.2f;
    // Where the items vanish.
    platform::GameObject* _destroyItemPoint = nullptr;
    float _moveItemDuration = 0.3f;
    float _timer = 0.0f;
};

}  // namespace gf
