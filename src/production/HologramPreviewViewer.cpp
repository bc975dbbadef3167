/*
 * Keeps the ghosts in step with the shelf by index: a ghost is active when its index is at least
 * the device count and below the capacity. Start pushes the shelf's current values through the
 * same three setters that later serve as event handlers. Both count setters store their value, and
 * each relies on the one stored by the other.
 */
#include "production/HologramPreviewViewer.h"

#include <algorithm>

#include "items/Clothes.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/HangerMachine.h"

namespace gf {

void HologramPreviewViewer::Start() {
    _clothesObjects.clear();
    for (Clothes* ghost : _clothesPreviews)
        _clothesObjects.push_back(&ghost->gameObject());
    SetClothesType(_machine->ClothesType());
    // Capacity goes first because SetCurrentCount only touches places below _maxCount, which
    // starts at 0.
    SetMaxCount(_machine->MaxClothesCount());
    SetCurrentCount(_machine->ClothesCount());
    _typeToken =
        _machine->ChangeClothesTypeEvent.Subscribe(this, &HologramPreviewViewer::SetClothesType);
    _maxCountToken =
        _machine->ChangeMaxClothesCountEvent.Subscribe(this, &HologramPreviewViewer::SetMaxCount);
    _countToken =
        _machine->ChangeClothesCountEvent.Subscribe(this, &HologramPreviewViewer::SetCurrentCount);
}

void HologramPreviewViewer::OnDestroy() {
    _machine->ChangeClothesTypeEvent.Unsubscribe(_typeToken);
    _machine->ChangeMaxClothesCountEvent.Unsubscribe(_maxCountToken);
    _machine->ChangeClothesCountEvent.Unsubscribe(_countToken);
    _typeToken = _maxCountToken = _countToken = 0;
}

void HologramPreviewViewer::SetClothesType(ClothesType type) {
    for (Clothes* ghost : _clothesPreviews)
        ghost->ChangeType(type);
}

void HologramPreviewViewer::SetMaxCount(int count) {
    _maxCount = count;
    for (std::size_t i = 0; i < _clothesObjects.size(); ++i) {
        const int place = static_cast<int>(i);
        // With capacity 6 and count 2, ghosts 2 to 5 are active.
        _clothesObjects[i]->SetActive(_currentCount <= place && place < _maxCount);
    }
}

void HologramPreviewViewer::SetCurrentCount(int count) {
    _currentCount = count;
    // Ghosts past the capacity stay as SetMaxCount left them, hidden.
    const std::size_t places =
        std::min(_clothesObjects.size(), static_cast<std::size_t>(_maxCount));
    for (std::size_t i = 0; i < places; ++i)
        _clothesObjects[i]->SetActive(static_cast<int>(i) >= _currentCount);
}

GF_REGISTER_COMPONENT(HologramPreviewViewer);

}  // namespace gf
