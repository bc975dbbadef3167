/*
 * Lays the items of a stack out on a fixed set of slot objects, the head of the list on the first
 * slot. Each change of the item count restarts a routine that blends the items towards their slots
 * over _refreshPositionsTime and then sets them there exactly. The extract methods take items from
 * the tail end or by kind.
 */
#include "items/FixedPositionsItemsStack.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "items/Clothes.h"
#include "items/Dye.h"
#include "platform/base/Math.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace gf {
namespace {

// Normalised linear interpolation along the shorter way round.
platform::Quat Nlerp(const platform::Quat& from, platform::Quat to, float t) {
    // A quaternion and its negative are the same rotation; flipping the sign here picks the
    // shorter arc.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void FixedPositionsItemsStack::Awake() {
    ItemsStack::Awake();
    assert(!_positionsSet.empty() && "a fixed-positions stack needs at least one slot");
    _changeToken = ChangeItemsCountEvent.Subscribe([this] { UpdateItemsPositions(); });
}

void FixedPositionsItemsStack::OnDestroy() {
    // Comes before the base's teardown, so a count change raised from there would not start
    // another routine.
    ChangeItemsCountEvent.Unsubscribe(_changeToken);
    _changeToken = 0;
    ItemsStack::OnDestroy();
}

bool FixedPositionsItemsStack::TryExtract(CollectableItem*& outItem) {
    outItem = nullptr;
    if (IsEmpty())
        return false;
    outItem = _items.Tail();
    TakeOut(outItem);
    return true;
}

bool FixedPositionsItemsStack::TryExtract(Dye*& outDye, ColorType color) {
    return TryExtractKind(outDye, SearchOrder::TopDown,
                          [color](const Dye& dye) { return dye.Color() == color; });
}

bool FixedPositionsItemsStack::TryExtract(Dye*& outDye) {
    return TryExtractKind(outDye, SearchOrder::TopDown, [](const Dye&) { return true; });
}

bool FixedPositionsItemsStack::TryExtract(Clothes*& outClothes, ClothesType type,
                                          const std::vector<ColorType>& colors) {
    return TryExtractKind(outClothes, SearchOrder::TopDown, [type, &colors](const Clothes& c) {
        return c.Type() == type && c.HasColors(colors);
    });
}

bool FixedPositionsItemsStack::TryExtract(Clothes*& outClothes, ClothesType type) {
    return TryExtractKind(outClothes, SearchOrder::TopDown,
                          [type](const Clothes& c) { return c.Type() == type; });
}

void FixedPositionsItemsStack::UpdateItemsPositions() {
    if (IsEmpty())
        return;
    // Only one routine may move the items; the new one carries on from wherever they are now.
    StopRoutine(_mixingItemsCoroutine);
    _mixingItemsCoroutine = StartRoutine(MixItems());
}

platform::Routine FixedPositionsItemsStack::MixItems() {
    // Relies on the set not being empty, as Awake asserts: with no slots the subtraction would
    // wrap round.
    const std::size_t lastSlot = _positionsSet.size() - 1;
    float elapsed = 0.0f;
    while (elapsed < _refreshPositionsTime) {
        elapsed += time().deltaTime();
        // The share applies to the current pose, not the starting one, so the approach speeds up:
        // with 0.2 s and frames of 0.05 s the shares are 0.25, 0.5, 0.75 and 1, leaving 75%,
        // 37.5%, about 9% and 0% of the way.
        const float share = std::clamp(elapsed / _refreshPositionsTime, 0.0f, 1.0f);
        std::size_t slot = 0;
        for (CollectableItem* item : _items) {
            const platform::Transform& target = _positionsSet[slot]->transform();
            platform::Transform& t = item->transform();
            t.SetRotation(Nlerp(t.rotation(), target.rotation(), share));
            t.SetPosition(glm::mix(t.position(), target.position(), share));
            // Items beyond the last slot share it: five items on three slots go to 0, 1, 2, 2, 2.
            slot = std::min(slot + 1, lastSlot);
        }
        co_await platform::Wait::NextFrame();
    }
    // Reads the slots again a frame after the last blend, in case they moved. With a refresh time
    // of zero the loop is skipped and this pass alone places the items.
    std::size_t slot = 0;
    for (CollectableItem* item : _items) {
        const platform::Transform& target = _positionsSet[slot]->transform();
        item->transform().SetRotation(target.rotation());
        item->transform().SetPosition(target.position());
        slot = std::min(slot + 1, lastSlot);
    }
}

GF_REGISTER_COMPONENT(FixedPositionsItemsStack);

}  // namespace gf
