/*
 * Swaps per-kind model objects by remembering the index of the one on show, and uses the same
 * index to look up the item's height.
 */
#include "production/DeviceModelViewer.h"

#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void DeviceModelViewer::OnEnable() {
    _typeToken = _clothesItem->ChangeTypeEvent.Subscribe(this, &DeviceModelViewer::OnChangeType);
    // Changes made while this component was disabled went unheard, so the current kind is read
    // here.
    Refresh();
}

void DeviceModelViewer::OnDisable() {
    _clothesItem->ChangeTypeEvent.Unsubscribe(_typeToken);
    _typeToken = 0;
}

void DeviceModelViewer::OnChangeType(ClothesType /*type*/) {
    Refresh();
}

void DeviceModelViewer::Refresh() {
    const auto kind = static_cast<int>(ClothesIndex(_clothesItem->Type()));
    // Hiding comes before showing: on a refresh with an unchanged kind both indices are equal, and
    // the reverse order would leave the model hidden.
    _iconsObjects[static_cast<std::size_t>(_currentModelId)]->SetActive(false);
    _currentModelId = kind;
    _iconsObjects[static_cast<std::size_t>(kind)]->SetActive(true);
    _item->SetSize(_itemSizeByType[static_cast<std::size_t>(kind)]);
}

GF_REGISTER_COMPONENT(DeviceModelViewer);

}  // namespace gf
