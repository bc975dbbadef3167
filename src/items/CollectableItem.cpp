#include "items/CollectableItem.h"

#include "items/ItemsStack.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

CollectableItem::~CollectableItem() {
    // Freed without OnDestroy (never awake): leave the stack quietly, its listeners may be gone.
    if (_stack != nullptr)
        _stack->ForgetItem(*this, false);
}

void CollectableItem::OnDestroy() {
    if (_stack != nullptr)
        _stack->ForgetItem(*this, true);
}

GF_REGISTER_COMPONENT(CollectableItem);

}  // namespace gf
