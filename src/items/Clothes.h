// The kind of a finished device: what it is and its colour list, plus the price table lookup and
// the price of this very device.
// Sits beside CollectableItem on every device; item stacks, shelves, customers and delivery
// orders read it, the device's model listens to its changes and ClothesFactory, which made the
// item, listens to the destroy request.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class Clothes : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_type", &Clothes::_type);
    }

    // Raised with the kind on every ChangeType, also when it did not change.
    platform::Event<ClothesType> ChangeTypeEvent;
    // Raised with the list on every ChangeColors.
    platform::Event<const ColorList&> ChangeColorEvent;
    // Raised by Destroy; the factory that made the item destroys it.
    platform::Event<Clothes&> DestroyEvent;

    ClothesType Type() const { return _type; }
    // Null until a list is set.
    const ColorList& Colors() const { return _colors; }
    // True when the device has a list with the same colours as `colors`, in the same order.
    bool HasColors(const std::vector<ColorType>& colors) const;

    void ChangeType(ClothesType type);
    // Keeps the very list it is given (lists are shared, never copied).
    void ChangeColors(ColorList colors);
    // Asks the item's factory to destroy the item; an item nobody made stays as it is.
    void Destroy();

    // The price of a device of that kind; std::out_of_range for a kind outside ClothesType.
    static int GetCostByType(ClothesType clothesType);
    // What a customer pays for this device: its kind's price for each colour it carries (a
    // device of a colour pair took two components and sells for twice the price).
    int Cost() const;

  private:
    ClothesType _type = ClothesType::WATCH;
    ColorList _colors;
};

}  // namespace gf
