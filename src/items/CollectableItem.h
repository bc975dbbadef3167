// The base of every item that can be carried or stored (components, devices, money): the height it
// adds to a pile. Its kind is a second component on the same object (Dye, Clothes, Money). It
// remembers the ItemsStack that lists it, so that an item destroyed while still listed leaves
// that stack instead of staying behind in it.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class ItemsStack;

class CollectableItem : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_size", &CollectableItem::_size, platform::Range(0, 100));
    }

    ~CollectableItem() override;

    // Height the item adds to a pile.
    float Size() const { return _size; }
    void SetSize(float size) { _size = size; }

    void OnDestroy() override;

  private:
    friend class ItemsStack;

    float _size = 0.0f;

    // The stack that lists the item, if any.
    ItemsStack* _stack = nullptr;
    bool _hiddenWithStack = false;  // hidden because its stack is
};

}  // namespace gf
