// One input board of a device machine: a stack of delivered components of one colour (NONE: the
// board is unused). The input zone adds to it, the device machine spends from it and sets its
// colour and capacity; the board's gauge and zone display follow its notifications.
#pragma once

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class CollectableItem;
class Dye;
class ItemsStack;

class DyeResource : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_resourceStack", &DyeResource::_resourceStack, platform::Required());
        f("_color", &DyeResource::_color);
    }

    // Raised with the board's component count after every add and every spend that took one.
    platform::Event<int> ChangeResCountEvent;
    // Raised with the capacity after every write of MaxResourceCount.
    platform::Event<int> ChangeMaxResCountEvent;
    // Raised with the colour on every write of Color, also when it did not change.
    platform::Event<ColorType> ChangeColorEvent;

    // Adds the component (a full board ignores it), then announces the count either way.
    void AddRes(Dye& dye);
    // The component the board gives up, announcing the new count; none, unannounced, when empty.
    CollectableItem* SpendRes();

    bool IsFool() const;
    bool IsEmpty() const;
    int ResourceCount() const;
    int MaxResourceCount() const;
    void SetMaxResourceCount(int count);
    ColorType Color() const { return _color; }
    void SetColor(ColorType color);

  private:
    ItemsStack* _resourceStack = nullptr;
    ColorType _color = ColorType::NONE;
};

}  // namespace gf
