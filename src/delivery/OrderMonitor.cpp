/*
 * Mirrors the machine's order on the board by subscribing to its three change events. The count
 * and size events both lead to RefreshCounts, the kind event to RefreshIcon; each reads the
 * current values from the machine rather than from the event. Start also calls both once, so that
 * the board is filled before the first change.
 */
#include "delivery/OrderMonitor.h"

#include <iostream>

#include "delivery/DeliveryMachine.h"
#include "items/ClothesType.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace gf {

void OrderMonitor::Start() {
    // A short list is only reported: RefreshIcon then leaves the picture as it is for kinds
    // without one.
    if (_iconSprites.size() < ClothesTypeCount) {
        std::cerr << gameObject().Path()
                  << ": OrderMonitor._iconSprites needs one picture per kind (" << ClothesTypeCount
                  << "), has " << _iconSprites.size() << "\n";
    }
    _typeToken = _deliveryMachine->ChangeCreatingClothesTypeEvent.Subscribe(
        [this](DeliveryMachine&) { RefreshIcon(); });
    _countToken =
        _deliveryMachine->ChangeCurrentCountEvent.Subscribe([this](int) { RefreshCounts(); });
    _sizeToken = _deliveryMachine->ChangeOrderSizeEvent.Subscribe([this](int) { RefreshCounts(); });
    RefreshCounts();
    RefreshIcon();
}

void OrderMonitor::OnDestroy() {
    // The three tokens are set together in Start, so this one at 0 means nothing was subscribed.
    if (_typeToken == 0)
        return;
    _deliveryMachine->ChangeCreatingClothesTypeEvent.Unsubscribe(_typeToken);
    _deliveryMachine->ChangeCurrentCountEvent.Unsubscribe(_countToken);
    _deliveryMachine->ChangeOrderSizeEvent.Unsubscribe(_sizeToken);
    _typeToken = _countToken = _sizeToken = 0;
}

void OrderMonitor::RefreshCounts() {
    const int count = _deliveryMachine->CurrentCount();
    const int size = _deliveryMachine->OrderSize();
    // The stored numbers start at -1, so a first order of 0/0 still counts as a change and is
    // written.
    const bool changed = count != _itemsCount || size != _maxItemsCount;
    _itemsCount = count;
    _maxItemsCount = size;
    if (changed)
        _monitorTextField->SetText(std::to_string(count) + "/" + std::to_string(size));
}

void OrderMonitor::RefreshIcon() {
    const auto kind = static_cast<std::size_t>(_deliveryMachine->ClothesType());
    if (kind < _iconSprites.size())
        _iconImageField->SetPicture(_iconSprites[kind]);
    if (_kindTextField != nullptr && kind < ClothesTypeCount)
        _kindTextField->SetText(platform::EnumNames<ClothesType>::names[kind]);
}

GF_REGISTER_COMPONENT(OrderMonitor);

}  // namespace gf
