/*
 * Mirrors the money stack as a pile of note models that are switched on and off. A change of the
 * stack runs Refresh, which turns the item count into a number of notes, has MakeNotes create the
 * models still missing, and shows or hides the difference. Update then lowers the notes that are
 * still dropping. Awake has to size _dropLeft before the first Refresh writes into it.
 */
#include "shop/CashDeskMoneyPile.h"

#include <algorithm>

#include "items/CollectableItem.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "shop/Money.h"

namespace gf {

void CashDeskMoneyPile::Awake() {
    _notes.reserve(static_cast<std::size_t>(_maxNotes));
    _dropLeft.assign(static_cast<std::size_t>(_maxNotes), 0.0f);
}

// Notes are made when the pile first grows to them, so that a room loads without the desk's full
// pile of hidden models (every desk of every room is built at launch).
void CashDeskMoneyPile::MakeNotes(int count) {
    const platform::Quat turn = platform::QuatFromEulerDegrees(platform::Vec3(0, _noteYaw, 0));
    // Starting at the number already made keeps _notes[i] the model of place i, and makes a call
    // with a smaller count do nothing.
    for (int i = static_cast<int>(_notes.size()); i < count; ++i) {
        platform::GameObject* note = world().Instantiate(*_noteTemplate, &gameObject());
        note->transform().SetLocalPosition(RestingPosition(i));
        note->transform().SetLocalRotation(turn);
        note->SetActive(false);
        _notes.push_back(note);
    }
}

void CashDeskMoneyPile::OnEnable() {
    _changeToken = _moneyStack->ChangeItemsCountEvent.Subscribe(this, &CashDeskMoneyPile::Refresh);
    // Catches up with money that came or went while the pile was disabled and not subscribed.
    Refresh();
}

void CashDeskMoneyPile::OnDisable() {
    _moneyStack->ChangeItemsCountEvent.Unsubscribe(_changeToken);
    _changeToken = 0;
}

// Counts along x, then z, then upwards, with each layer centred on this object. With the default 4
// by 2 grid, index 13 is column 1, row 1, layer 1: x = (1 - 1.5) * 0.3 = -0.15, y = 0.065, z = (1
// - 0.5) * 0.56 = 0.28.
platform::Vec3 CashDeskMoneyPile::RestingPosition(int index) const {
    const int perLayer = _columns * _rows;
    const int column = index % _columns;
    const int row = index / _columns % _rows;
    const int layer = index / perLayer;
    return platform::Vec3(
        (static_cast<float>(column) - 0.5f * static_cast<float>(_columns - 1)) * _cellSize.x,
        static_cast<float>(layer) * _layerHeight,
        (static_cast<float>(row) - 0.5f * static_cast<float>(_rows - 1)) * _cellSize.y);
}

void CashDeskMoneyPile::Refresh() {
    for (CollectableItem* item : _moneyStack->Items()) {
        if (Money* money = item->gameObject().GetComponent<Money>())
            money->SetModelShown(false);
    }
    // With the defaults, 5 items ask for 20 notes, while 15 ask for 60 and get 48. The cap also
    // keeps the indices below inside _dropLeft.
    const int wanted = std::min(_maxNotes, _moneyStack->Count() * _notesPerSale);
    MakeNotes(wanted);
    // Only notes beyond those already shown start a drop, so the ones lying at rest do not jump.
    for (int i = _shown; i < wanted; ++i) {
        _notes[i]->SetActive(true);
        _dropLeft[i] = _dropTime;
        _notes[i]->transform().SetLocalPosition(RestingPosition(i) +
                                                platform::Vec3(0, _dropHeight, 0));
    }
    for (int i = wanted; i < _shown; ++i) {
        _notes[i]->SetActive(false);
        _dropLeft[i] = 0.0f;
    }
    _shown = wanted;
}

void CashDeskMoneyPile::Update() {
    const float dt = time().deltaTime();
    for (int i = 0; i < _shown; ++i) {
        if (_dropLeft[i] <= 0.0f)
            continue;
        _dropLeft[i] = std::max(0.0f, _dropLeft[i] - dt);
        // Falls, quickening, onto its place.
        const float fallen = _dropTime > 0.0f ? 1.0f - _dropLeft[i] / _dropTime : 1.0f;
        // The height left is one minus the square of the fallen share: half-way through the time,
        // a drop of 0.35 still has 0.2625 to go.
        _notes[i]->transform().SetLocalPosition(
            RestingPosition(i) + platform::Vec3(0, _dropHeight * (1.0f - fallen * fallen), 0));
    }
}

GF_REGISTER_COMPONENT(CashDeskMoneyPile);

}  // namespace gf
