// What every carrier (the player, the hired assistants) offers to the transfer zones and machines:
// the kinds it accepts, room for one more item, and handing items over from its pile by position or
// by kind. Zones find it on the bodies that stand in them and never need to
// know who carries.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"

namespace gf {

class Clothes;
class CollectableItem;
class Dye;

class IItemCollector {
  public:
    virtual ~IItemCollector() = default;

    // This carrier accepts devices.
    virtual bool ClothesCollecting() const = 0;
    // This carrier accepts components.
    virtual bool DyeCollecting() const = 0;
    // Room for one more item.
    virtual bool CanAddItem() const = 0;
    // Puts the item on the carrier's pile.
    virtual void AddItem(CollectableItem* item) = 0;
    // Each hand-over follows the carrier's stack: none and false when nothing matches.
    // The item at the extraction end of the pile.
    virtual bool TryExtractItem(CollectableItem*& outItem) = 0;
    // A component of the colour.
    virtual bool TryExtractDye(Dye*& outDye, ColorType color) = 0;
    // A device of the type with exactly these colours, in this order.
    virtual bool TryExtractClothes(Clothes*& outClothes, ClothesType type,
                                   const std::vector<ColorType>& colors) = 0;
    // A device of the type, any colours.
    virtual bool TryExtractClothes(Clothes*& outClothes, ClothesType type) = 0;

  protected:
    IItemCollector() = default;
    IItemCollector(const IItemCollector&) = default;
    IItemCollector& operator=(const IItemCollector&) = default;
};

}  // namespace gf
