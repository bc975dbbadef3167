/*
 * Every call goes straight to itemsStack without a null check, so the stack must be set before the
 * first one.
 */
#include "items/StackCollector.h"

#include "items/ItemsStack.h"

namespace gf {

// Looks only at room on the pile; the two kind flags are separate questions for the caller.
bool StackCollector::CanAddItem() const {
    return !itemsStack->IsFool();
}

void StackCollector::AddItem(CollectableItem* item) {
    itemsStack->AddItem(item);
}

bool StackCollector::TryExtractItem(CollectableItem*& outItem) {
    return itemsStack->TryExtract(outItem);
}

bool StackCollector::TryExtractDye(Dye*& outDye, ColorType color) {
    return itemsStack->TryExtract(outDye, color);
}

bool StackCollector::TryExtractClothes(Clothes*& outClothes, ClothesType type,
                                       const std::vector<ColorType>& colors) {
    return itemsStack->TryExtract(outClothes, type, colors);
}

bool StackCollector::TryExtractClothes(Clothes*& outClothes, ClothesType type) {
    return itemsStack->TryExtract(outClothes, type);
}

}  // namespace gf
