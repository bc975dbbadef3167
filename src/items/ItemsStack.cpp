#include "items/ItemsStack.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "items/Clothes.h"
#include "items/Dye.h"
#include "platform/base/Math.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace gf {

ItemsStack::~ItemsStack() {
    ReleaseAll();
}

void ItemsStack::OnEnable() {
    _settled = false;
    for (CollectableItem* item : _items)
        ShowWithStack(*item, true);
}

void ItemsStack::OnDisable() {
    if (destroyed())
        return;  // going away: it lets go of its items instead
    for (CollectableItem* item : _items)
        ShowWithStack(*item, false);
}

void ItemsStack::ShowWithStack(CollectableItem& item, bool shown) {
    platform::GameObject& object = item.gameObject();
    if (object.destroyed())
        return;
    if (!shown && object.activeSelf()) {
        object.SetActive(false);
        item._hiddenWithStack = true;
    } else if (shown && item._hiddenWithStack) {
        object.SetActive(true);
        item._hiddenWithStack = false;
    }
}

void ItemsStack::LateUpdate() {
    // Most stacks are empty most of the time: an empty one rests, out of the frame, until an item
    // comes.
    if (IsEmpty()) {
        SetResting(true);
        return;
    }
    UpdateItemsPositions();
}

void ItemsStack::OnDestroy() {
    ReleaseAll();
}

void ItemsStack::SetStackSize(int stackSize) {
    _stackSize = stackSize;
    InvokeItemsCountChangedEvent();
}

void ItemsStack::AddItem(CollectableItem* item) {
    assert(item != nullptr && "adding no item");
    if (IsFool())
        return;
    assert(item->_stack == nullptr && "the item is still listed by a stack");
    if (_addFirst) {
        _items.AddFirst(item);
    } else {
        _items.Add(item);
    }
    item->_stack = this;
    _settled = false;
    SetResting(false);
    if (!isActiveAndEnabled())
        ShowWithStack(*item, false);
    InvokeItemsCountChangedEvent();
}

bool ItemsStack::TryExtract(CollectableItem*& outItem) {
    outItem = nullptr;
    if (IsEmpty())
        return false;
    outItem = _items.Head();
    TakeOut(outItem);
    return true;
}

bool ItemsStack::TryExtract(Dye*& outDye, ColorType color) {
    return TryExtractKind(outDye, SearchOrder::BottomUp,
                          [color](const Dye& dye) { return dye.Color() == color; });
}

bool ItemsStack::TryExtract(Dye*& outDye) {
    return TryExtractKind(outDye, SearchOrder::BottomUp, [](const Dye&) { return true; });
}

bool ItemsStack::TryExtract(Clothes*& outClothes, ClothesType type,
                            const std::vector<ColorType>& colors) {
    return TryExtractKind(outClothes, SearchOrder::BottomUp, [type, &colors](const Clothes& c) {
        return c.Type() == type && c.HasColors(colors);
    });
}

bool ItemsStack::TryExtract(Clothes*& outClothes, ClothesType type) {
    return TryExtractKind(outClothes, SearchOrder::BottomUp,
                          [type](const Clothes& c) { return c.Type() == type; });
}

namespace {
// Closer than this an item counts as in its place (a hundredth of a millimetre) and as turned
// like its stack.
constexpr float kAtRest = 1e-5f;
constexpr float kSameRotation = 1.0f - 1e-7f;
}  // namespace

void ItemsStack::UpdateItemsPositions() {
    if (IsEmpty())
        return;
    const platform::Transform& own = transform();
    // A pile at rest stays so until its stack moves, its content changes or one of its items is
    // moved by anything else.
    if (_settled && own.version() == _settledVersion && ItemsVersionSum() == _settledItemsVersion)
        return;
    const platform::Vec3 base = own.position();
    const platform::Quat rotation = own.rotation();
    const float step = _mixingSpeed * time().deltaTime();
    const int perLayer = _columns * _rows;
    float layerFloor = 0.0f;  // the height the current layer stands on
    float layerTop = 0.0f;    // the tallest item of the current layer ends here
    // How far an item goes this frame depends only on its layer's height.
    float share = std::clamp(step * _lerpSpeedByHeighCurve.Evaluate(layerFloor), 0.0f, 1.0f);
    int index = 0;
    bool atRest = true;
    std::uint32_t versions = 0;
    for (CollectableItem* item : _items.BackEnumerator()) {
        platform::Transform& t = item->transform();
        if (index > 0 && index % perLayer == 0 && layerFloor != layerTop) {
            layerFloor = layerTop;
            share = std::clamp(step * _lerpSpeedByHeighCurve.Evaluate(layerFloor), 0.0f, 1.0f);
        }
        const float placeHeight = layerFloor;
        layerTop = std::max(layerTop, layerFloor + item->Size());
        // The grid turns with the stack; its layers stand straight up.
        const platform::Vec3 place =
            base + rotation * CellOffset(index) + platform::Vec3(0.0f, placeHeight, 0.0f);
        ++index;
        // An item at rest in its place is left alone, so that its world values stay cached.
        if (std::abs(glm::dot(t.rotation(), rotation)) < kSameRotation) {
            t.SetRotation(rotation);
            atRest = false;
        }
        const platform::Vec3 now = t.position();
        if (glm::dot(place - now, place - now) > kAtRest * kAtRest) {
            atRest = false;
            // Stopped time moves nothing, and the pile is not at rest until every item is in
            // place.
            if (share > 0.0f) {
                platform::Vec3 next = glm::mix(now, place, share);
                // The last hair of the way (or a step rounding can no longer make) is taken at
                // once.
                if (next == now || glm::dot(place - next, place - next) <= kAtRest * kAtRest)
                    next = place;
                t.SetPosition(next);
            }
        }
        versions += t.version();
    }
    _settled = atRest;
    _settledVersion = own.version();
    _settledItemsVersion = versions;
}

platform::Vec3 ItemsStack::CellOffset(int index) const {
    const int cell = index % (_columns * _rows);
    const float column =
        static_cast<float>(cell % _columns) - 0.5f * static_cast<float>(_columns - 1);
    const float row = static_cast<float>(cell / _columns) - 0.5f * static_cast<float>(_rows - 1);
    return platform::Vec3(column * _cellSize.x, 0.0f, row * _cellSize.y);
}

std::uint32_t ItemsStack::ItemsVersionSum() const {
    // Versions only grow, so any change of an item changes the sum.
    std::uint32_t sum = 0;
    for (const CollectableItem* item : _items)
        sum += item->transform().version();
    return sum;
}

void ItemsStack::TakeOut(CollectableItem* item) {
    ShowWithStack(*item, true);
    _settled = false;
    const bool removed = _items.Remove(item);
    assert(removed && "taking out an item the stack does not hold");
    (void)removed;
    item->_stack = nullptr;
    InvokeItemsCountChangedEvent();
}

void ItemsStack::ForgetItem(CollectableItem& item, bool announce) {
    _settled = false;
    _items.Remove(&item);
    item._stack = nullptr;
    // A stack on its way out may have listeners on their way out too.
    if (announce && !destroyed())
        InvokeItemsCountChangedEvent();
}

void ItemsStack::ReleaseAll() {
    for (CollectableItem* item : _items)
        item->_stack = nullptr;
    _items.Clear();
}

GF_REGISTER_COMPONENT(ItemsStack);

}  // namespace gf
