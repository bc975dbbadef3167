/*
 * Keeps a text in step with a stack. Stack events pass through OnChangeItemsCount to
 * UpdateMonitor, which compares the stack with the two numbers it last recorded. Separately,
 * Update decides each frame whether the text is visible.
 */
#include "items/ItemStackMonitor.h"

#include <string>

#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/input/Haptics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiText.h"

namespace gf {

void ItemStackMonitor::OnEnable() {
    // The first subscription waits for Start; later enables catch up with what they missed.
    if (_started)
        Listen();
}

void ItemStackMonitor::Start() {
    _started = true;
    Listen();
}

void ItemStackMonitor::Update() {
    if (_payingPlayer == nullptr || _monitorTextField == nullptr || itemsStack == nullptr)
        return;
    // Polled, since the stack's event does not tell when paying starts or ends.
    const bool shown = !(itemsStack->IsEmpty() && _payingPlayer->IsPaying());
    if (_monitorTextField->enabled() != shown)
        _monitorTextField->SetEnabled(shown);
}

void ItemStackMonitor::OnDisable() {
    StopListening();
}

void ItemStackMonitor::OnDestroy() {
    StopListening();
}

void ItemStackMonitor::Listen() {
    if (itemsStack == nullptr || _changeToken != 0)
        return;
    _changeToken =
        itemsStack->ChangeItemsCountEvent.Subscribe(this, &ItemStackMonitor::OnChangeItemsCount);
    // Called directly rather than through OnChangeItemsCount, so catching up on enable gives no
    // haptic pulse.
    UpdateMonitor();
}

void ItemStackMonitor::StopListening() {
    if (itemsStack != nullptr && _changeToken != 0)
        itemsStack->ChangeItemsCountEvent.Unsubscribe(_changeToken);
    _changeToken = 0;
}

void ItemStackMonitor::OnChangeItemsCount() {
    // Comes before the comparison, so setting the capacity to its present value still pulses
    // though the text stays.
    if (_isVibrate)
        world().haptics().Pulse(platform::HapticPulse::Medium);
    UpdateMonitor();
}

void ItemStackMonitor::UpdateMonitor() {
    // Both remembered numbers start at -1, which no count equals, so the first pass writes even
    // for an empty stack: none of 5 gives "0/5".
    bool changed = false;
    if (itemsStack->Count() != _itemsCount) {
        _itemsCount = itemsStack->Count();
        changed = true;
    }
    if (itemsStack->StackSize() != _maxItemsCount) {
        _maxItemsCount = itemsStack->StackSize();
        changed = true;
    }
    if (changed && _monitorTextField != nullptr)
        _monitorTextField->SetText(std::to_string(_itemsCount) + "/" +
                                   std::to_string(_maxItemsCount));
}

GF_REGISTER_COMPONENT(ItemStackMonitor);

}  // namespace gf
