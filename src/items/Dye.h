// The kind of a component item: its colour. Sits beside CollectableItem on every component; item
// stacks and carriers pick components by it, the component's model listens to colour changes and
// DyeFactory, which made the item, listens to the destroy request.
#pragma once

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class Dye : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_color", &Dye::_color);
    }

    // Raised with the colour on every ChangeColor, also when it did not change.
    platform::Event<ColorType> ChangeColorEvent;
    // Raised by Destroy; the factory that made the item destroys it.
    platform::Event<Dye&> DestroyEvent;

    ColorType Color() const { return _color; }
    void ChangeColor(ColorType color);
    // Asks the item's factory to destroy the item; an item nobody made stays as it is.
    void Destroy();

  private:
    ColorType _color = ColorType::NONE;
};

}  // namespace gf
