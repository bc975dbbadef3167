/*
 * Puts notifications around an item stack, which alone holds the count and the capacity. Each
 * write changes the state first and raises its event afterwards, so handlers that query the board
 * see the new state.
 */
#include "production/DyeResource.h"

#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void DyeResource::AddRes(Dye& dye) {
    _resourceStack->AddItem(dye.gameObject().GetComponent<CollectableItem>());
    ChangeResCountEvent.Raise(ResourceCount());
}

CollectableItem* DyeResource::SpendRes() {
    CollectableItem* item = nullptr;
    if (!_resourceStack->TryExtract(item))
        return nullptr;
    // The extracted item is already out of the count announced here, and the caller now has to
    // deal with it.
    ChangeResCountEvent.Raise(ResourceCount());
    return item;
}

bool DyeResource::IsFool() const {
    return _resourceStack->IsFool();
}

bool DyeResource::IsEmpty() const {
    return _resourceStack->IsEmpty();
}

int DyeResource::ResourceCount() const {
    return _resourceStack->Count();
}

int DyeResource::MaxResourceCount() const {
    return _resourceStack->StackSize();
}

void DyeResource::SetMaxResourceCount(int count) {
    _resourceStack->SetStackSize(count);
    // Read back from the stack, so listeners get the capacity it actually holds.
    ChangeMaxResCountEvent.Raise(MaxResourceCount());
}

void DyeResource::SetColor(ColorType color) {
    _color = color;
    ChangeColorEvent.Raise(_color);
}

GF_REGISTER_COMPONENT(DyeResource);

}  // namespace gf
