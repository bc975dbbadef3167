// The zone at a machine's output: every carrier standing in it is handed the item the output
// stack gives up, one item per cooldown for the whole zone. Works in physics steps; the frame
// updates count the cooldown down. Talks to the output ItemsStack and to carriers' IItemCollector.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class ItemsStack;

class GetItemArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("itemsStack", &GetItemArea::itemsStack);
        f("_takeItemCollDown", &GetItemArea::_takeItemCollDown);
        f("_onlyDye", &GetItemArea::_onlyDye);
        f("_onlyClothes", &GetItemArea::_onlyClothes);
    }

    // The machine's output stack this zone empties.
    ItemsStack* itemsStack = nullptr;

    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

  private:
    float _takeItemCollDown = 0.2f;
    bool _onlyDye = false;
    bool _onlyClothes = false;
    float _timer = 0.0f;
};

}  // namespace gf
