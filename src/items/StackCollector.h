// A carrier whose load is one ItemsStack on its back: the player and the hired assistants. It
// answers the zones' IItemCollector calls by the pile's own rules and two flags saying which kinds
// it accepts; the owning component declares the stack and the flags among its fields.
#pragma once

#include <vector>

#include "items/IItemCollector.h"

namespace gf {

class ItemsStack;

class StackCollector : public IItemCollector {
  public:
    // The pile on the carrier's back (a child of its own object).
    ItemsStack* itemsStack = nullptr;

    bool ClothesCollecting() const override { return _clothesCollecting; }
    bool DyeCollecting() const override { return _dyeCollecting; }
    bool CanAddItem() const override;
    void AddItem(CollectableItem* item) override;
    bool TryExtractItem(CollectableItem*& outItem) override;
    bool TryExtractDye(Dye*& outDye, ColorType color) override;
    bool TryExtractClothes(Clothes*& outClothes, ClothesType type,
                           const std::vector<ColorType>& colors) override;
    bool TryExtractClothes(Clothes*& outClothes, ClothesType type) override;

  protected:
    StackCollector(bool dyeCollecting, bool clothesCollecting)
        : _dyeCollecting(dyeCollecting), _clothesCollecting(clothesCollecting) {}

    bool _dyeCollecting;
    bool _clothesCollecting;
};

}  // namespace gf
