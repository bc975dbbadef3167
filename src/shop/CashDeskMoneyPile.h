// The money a cash desk shows on its counter while it waits to be collected: every money item in
// the desk's money stack lies there as `_notesPerSale` notes, in a neat grid of `_columns` (along
// x) by `_rows` (along z) cells, layer on layer from the counter up, up to `_maxNotes`. The money
// items themselves are not drawn while they wait (Money::SetModelShown); the take-money zone
// shows each again as it flies to the player (TakeMoneyArea), and its notes leave the pile. A new
// note drops onto the pile from a little above. Each note is made once, from `_noteTemplate`, the
// first time the pile grows to it, as a child of this object; listens to the stack's
// ChangeItemsCountEvent.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Template;
}  // namespace platform

namespace gf {

class ItemsStack;

class CashDeskMoneyPile : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_moneyStack", &CashDeskMoneyPile::_moneyStack, platform::Required());
        f("_noteTemplate", &CashDeskMoneyPile::_noteTemplate, platform::Required());
        f("_notesPerSale", &CashDeskMoneyPile::_notesPerSale, platform::Range(1, 100));
        f("_maxNotes", &CashDeskMoneyPile::_maxNotes, platform::Range(1, 1000));
        f("_columns", &CashDeskMoneyPile::_columns, platform::Range(1, 100));
        f("_rows", &CashDeskMoneyPile::_rows, platform::Range(1, 100));
        f("_cellSize", &CashDeskMoneyPile::_cellSize);
        f("_layerHeight", &CashDeskMoneyPile::_layerHeight, platform::Range(0, 10));
        f("_noteYaw", &CashDeskMoneyPile::_noteYaw);
        f("_dropHeight", &CashDeskMoneyPile::_dropHeight, platform::Range(0, 10));
        f("_dropTime", &CashDeskMoneyPile::_dropTime, platform::Range(0, 10));
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The notes on the counter now, and the most it shows.
    int ShownNotes() const { return _shown; }
    int MaxNotes() const { return _maxNotes; }
    // Where note `index` rests, in this object's space: cell (index % columns, index / columns %
    // rows) of layer index / (columns × rows).
    platform::Vec3 RestingPosition(int index) const;
    // The note models made so far (the most the pile has shown), and model `index` of them.
    int MadeNotes() const { return static_cast<int>(_notes.size()); }
    const platform::GameObject& Note(int index) const { return *_notes[index]; }

  private:
    // Lays out as many notes as the stack's money asks for, and hides the waiting items.
    void Refresh();
    // Makes the note models up to `count` that are not made yet, hidden in their places.
    void MakeNotes(int count);

    // Scene configuration.
    ItemsStack* _moneyStack = nullptr;
    const platform::Template* _noteTemplate = nullptr;
    int _notesPerSale = 4;
    int _maxNotes = 48;
    int _columns = 4;
    int _rows = 2;
    platform::Vec2 _cellSize{0.3f, 0.56f};
    float _layerHeight = 0.065f;
    float _noteYaw = 90.0f;
    float _dropHeight = 0.35f;
    float _dropTime = 0.2f;

    // State: the note models, and each one's time left in its drop.
    std::vector<platform::GameObject*> _notes;
    std::vector<float> _dropLeft;
    int _shown = 0;
    platform::EventToken _changeToken = 0;
};

}  // namespace gf
