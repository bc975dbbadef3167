// An ordered, bounded pile of items: the load on a carrier's back, a machine's tray, a shelf, a
// customer's hands, the money at a cash desk. The pile is laid in layers of a grid of `_columns`
// (along the stack's x) by `_rows` (along its z) cells `_cellSize` apart, centred on the stack,
// from the bottom up; a 1 × 1 grid is a single column. Hands items out from its extraction end or
// by kind (Dye colour, Clothes type and colours), raises ChangeItemsCountEvent after every change
// of content or capacity, and after each frame's updates moves its items towards their places in
// the pile. Carriers, machines, zones, customers and the cash desk add and take; monitors and the
// carry animation listen (and a tutorial would: tutorials are not built yet).
#pragma once

#include <cstdint>
#include <vector>

#include "items/ClothesType.h"
#include "items/CollectableItem.h"
#include "items/ColorType.h"
#include "items/DoublyLinkedList.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/GameObject.h"

namespace gf {

class Clothes;
class Dye;

class ItemsStack : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_stackSize", &ItemsStack::_stackSize, platform::Range(0, 1000));
        f("_mixingSpeed", &ItemsStack::_mixingSpeed, platform::Range(0, 1e4));
        f("_lerpSpeedByHeighCurve", &ItemsStack::_lerpSpeedByHeighCurve);
        f("_addFirst", &ItemsStack::_addFirst);
        f("_columns", &ItemsStack::_columns, platform::Range(1, 100));
        f("_rows", &ItemsStack::_rows, platform::Range(1, 100));
        f("_cellSize", &ItemsStack::_cellSize);
    }

    // After every change of content or capacity.
    platform::Event<> ChangeItemsCountEvent;

    ~ItemsStack() override;

    // A stack that is hidden (its room is not shown, its carrier is gone) hides what it holds, and
    // shows it again with itself.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    int Count() const { return _items.Count(); }
    bool IsEmpty() const { return _items.IsEmpty(); }
    // Full: holds at least StackSize() items.
    bool IsFool() const { return Count() >= _stackSize; }
    int StackSize() const { return _stackSize; }
    // Items beyond a lowered capacity stay; announced even when unchanged.
    void SetStackSize(int stackSize);
    // The content, head (top of the pile) first.
    const DoublyLinkedList<CollectableItem*>& Items() const { return _items; }

    // Takes the item unless the stack is full (then nothing happens). The item must not be listed
    // by a stack already: items move between stacks by extraction and addition.
    virtual void AddItem(CollectableItem* item);

    // Each extraction gives none and false when nothing matches; on success the item leaves the
    // list (it is neither moved nor re-parented) and the change is announced once.
    // The item at the extraction end: the top of the pile.
    virtual bool TryExtract(CollectableItem*& outItem);
    // A component of the colour, searched from the bottom of the pile up.
    virtual bool TryExtract(Dye*& outDye, ColorType color);
    // Any component, searched from the bottom up.
    virtual bool TryExtract(Dye*& outDye);
    // A device of the type with exactly these colours, in this order, searched from the bottom up.
    virtual bool TryExtract(Clothes*& outClothes, ClothesType type,
                            const std::vector<ColorType>& colors);
    // A device of the type, any colours, searched from the bottom up.
    virtual bool TryExtract(Clothes*& outClothes, ClothesType type);

  protected:
    enum class SearchOrder { BottomUp, TopDown };

    void InvokeItemsCountChangedEvent() { ChangeItemsCountEvent.Raise(); }
    // Moves every item a share of the way to its place in the pile, from the bottom up.
    virtual void UpdateItemsPositions();
    // Where in its layer the item `index` from the bottom sits, in the stack's own axes: its
    // cell's centre, at height 0.
    platform::Vec3 CellOffset(int index) const;

    // Hides or shows an item along with this stack.
    void ShowWithStack(CollectableItem& item, bool shown);
    // The pile is at rest: every item stood in its place last time and nothing changed since.
    bool _settled = false;
    std::uint32_t _settledVersion = 0;       // the stack's transform then
    std::uint32_t _settledItemsVersion = 0;  // the sum of its items' transform versions then
    // The sum of the items' transform versions: changes with any move of an item.
    std::uint32_t ItemsVersionSum() const;
    // Takes out `item`, which the list holds, and announces it.
    void TakeOut(CollectableItem* item);
    // The first item, in `order`, whose object carries a Kind that satisfies `match`.
    template <class Kind, class Match>
    bool TryExtractKind(Kind*& out, SearchOrder order, Match match);

    DoublyLinkedList<CollectableItem*> _items;

  private:
    friend class CollectableItem;
    friend struct ItemsStackTestAccess;

    // An item of the list is being destroyed: it leaves without being handed to anyone.
    void ForgetItem(CollectableItem& item, bool announce);
    void ReleaseAll();

    int _stackSize = 5;
    float _mixingSpeed = 30.0f;
    // Extra speed factor by the height of an item's place; the key times are heights.
    platform::Curve _lerpSpeedByHeighCurve{{{0.0f, 1.0f}, {20.0f, 1.0f}}, false};
    bool _addFirst = true;
    int _columns = 1;
    int _rows = 1;
    platform::Vec2 _cellSize{0.4f, 0.4f};  // x and z distances between cell centres
};

template <class Kind, class Match>
bool ItemsStack::TryExtractKind(Kind*& out, SearchOrder order, Match match) {
    out = nullptr;
    CollectableItem* found = nullptr;
    const auto visit = [&](CollectableItem* item) {
        Kind* kind = item->gameObject().template GetComponent<Kind>();
        if (kind == nullptr || !match(*kind))
            return false;
        out = kind;
        found = item;
        return true;
    };
    if (order == SearchOrder::BottomUp) {
        for (CollectableItem* item : _items.BackEnumerator()) {
            if (visit(item))
                break;
        }
    } else {
        for (CollectableItem* item : _items) {
            if (visit(item))
                break;
        }
    }
    if (found == nullptr)
        return false;
    TakeOut(found);
    return true;
}

}  // namespace gf
