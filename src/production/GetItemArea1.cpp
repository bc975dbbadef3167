/*
 * Hands the output stack's items, one per cooldown, to the listed carrier that entered last.
 * Trigger enter and exit only edit the list; the handing over happens in Update, which settles the
 * collecting flag, then runs the cooldown, then extracts. Both events are raised after the state
 * they report has changed, so a listener can read the new value.
 */
#include "production/GetItemArea1.h"

#include <algorithm>

#include "items/CollectableItem.h"
#include "items/IItemCollector.h"
#include "items/ItemsStack.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

IItemCollector* GetItemArea1::ItemCollector() const {
    return _itemCollectors.empty() ? nullptr : _itemCollectors.back();
}

void GetItemArea1::Awake() {
    _itemCollectors.clear();
    // A handful of carriers at most: room for them up front, so entering allocates nothing.
    _itemCollectors.reserve(8);
}

void GetItemArea1::Update() {
    if (_itemCollectors.empty() || itemsStack->IsEmpty()) {
        SetCollecting(false);
    } else if (!_itemCollectors.back()->CanAddItem()) {
        // A full carrier leaves the list even if its body is still inside, and rejoins only
        // through another trigger enter. The carrier before it is considered in the next Update,
        // so collecting is off in between.
        SetCollecting(false);
        RemoveCollector(_itemCollectors.size() - 1);
    } else {
        SetCollecting(true);
    }
    if (!_isCollecting)
        return;
    // Reached only while collecting, so a remaining cooldown is held while nobody is served and
    // the next carrier waits out the rest.
    if (_nextCollectTimer > 0.0f)
        _nextCollectTimer -= time().deltaTime();
    CollectableItem* item = nullptr;
    if (_nextCollectTimer <= 0.0f && itemsStack->TryExtract(item)) {
        _itemCollectors.back()->AddItem(item);
        _nextCollectTimer = _takeItemCollDown;
    }
}

void GetItemArea1::OnTriggerEnter(platform::Collider& other) {
    log().Line("IN");
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    if (collector == nullptr)
        return;
    if ((_onlyDye && !collector->DyeCollecting()) ||
        (_onlyClothes && !collector->ClothesCollecting()))
        return;
    // One entry per carrier, since RemoveCollector erases a single entry and a second one would
    // stay behind after the exit.
    if (std::find(_itemCollectors.begin(), _itemCollectors.end(), collector) !=
        _itemCollectors.end())
        return;
    log().Line("AddCollector");
    _itemCollectors.push_back(collector);
    ChangeCollectorEvent.Raise();
}

void GetItemArea1::OnTriggerExit(platform::Collider& other) {
    log().Line("OUT");
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    const auto found = std::find(_itemCollectors.begin(), _itemCollectors.end(), collector);
    // A carrier refused by the kind flags or already dropped for being full is not listed, so it
    // leaves without an event.
    if (collector == nullptr || found == _itemCollectors.end())
        return;
    RemoveCollector(static_cast<std::size_t>(found - _itemCollectors.begin()));
}

void GetItemArea1::SetCollecting(bool collecting) {
    if (collecting == _isCollecting)
        return;
    _isCollecting = collecting;
    CollectingStatusChangedEvent.Raise();
}

void GetItemArea1::RemoveCollector(std::size_t index) {
    log().Line("RemoveCollector");
    _itemCollectors.erase(_itemCollectors.begin() + static_cast<std::ptrdiff_t>(index));
    ChangeCollectorEvent.Raise();
}

GF_REGISTER_COMPONENT(GetItemArea1);

}  // namespace gf
