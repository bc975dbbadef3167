// An item stack that puts its items on a fixed set of slots (trays, shelves) instead of piling
// them: head on slot 0, the next on slot 1, and every item past the last slot on the last one.
// After each change it glides the items to their slots over a set time in a timed routine, and
// between changes leaves them alone. Plain extraction takes the tail, kind searches start at slot
// 0.
#pragma once

#include <vector>

#include "items/ItemsStack.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace gf {

class FixedPositionsItemsStack : public ItemsStack {
  public:
    template <class F>
    static void Fields(F& f) {
        ItemsStack::Fields(f);
        f("_positionsSet", &FixedPositionsItemsStack::_positionsSet,
          platform::Required() | platform::NonEmpty());
        f("_refreshPositionsTime", &FixedPositionsItemsStack::_refreshPositionsTime);
    }

    void Awake() override;
    // Items move only after a change, not every frame: the stack rests until an item comes, and
    // again after the next frame.
    void LateUpdate() override { SetResting(true); }
    void OnDestroy() override;

    // The item at the tail.
    bool TryExtract(CollectableItem*& outItem) override;
    // The kind searches walk from slot 0 on.
    bool TryExtract(Dye*& outDye, ColorType color) override;
    bool TryExtract(Dye*& outDye) override;
    bool TryExtract(Clothes*& outClothes, ClothesType type,
                    const std::vector<ColorType>& colors) override;
    bool TryExtract(Clothes*& outClothes, ClothesType type) override;

  protected:
    // Restarts the glide to the slots (nothing when empty).
    void UpdateItemsPositions() override;

  private:
    friend struct ItemsStackTestAccess;

    platform::Routine MixItems();

    // Scene configuration: the slots, each giving a position and a rotation (at least one).
    std::vector<platform::GameObject*> _positionsSet;
    float _refreshPositionsTime = 0.3f;

    platform::RoutineHandle _mixingItemsCoroutine;
    platform::EventToken _changeToken = 0;
};

}  // namespace gf
