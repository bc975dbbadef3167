/*
 * Moves devices from a carrier to the shelf, one per cooldown, using local copies of the shelf's
 * kind and colours. Enabling reads both and then subscribes to their events, which keep the copies
 * current. The physics callback matches a carrier's devices against these copies, and Update runs
 * the cooldown down.
 */
#include "production/ExtractClothesItemArea.h"

#include "items/Clothes.h"
#include "items/IItemCollector.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/HangerMachine.h"

namespace gf {

void ExtractClothesItemArea::OnEnable() {
    _clothesType = _hanger->ClothesType();
    OnColorsChanged(_hanger->Colors());
    _colorsToken =
        _hanger->ChangeColorsEvent.Subscribe(this, &ExtractClothesItemArea::OnColorsChanged);
    _typeToken = _hanger->ChangeClothesTypeEvent.Subscribe(
        this, &ExtractClothesItemArea::OnClothesTypeChanged);
}

void ExtractClothesItemArea::OnDisable() {
    _hanger->ChangeColorsEvent.Unsubscribe(_colorsToken);
    _hanger->ChangeClothesTypeEvent.Unsubscribe(_typeToken);
    _colorsToken = _typeToken = 0;
}

void ExtractClothesItemArea::Update() {
    if (_timer > 0.0f)
        _timer -= time().deltaTime();
}

void ExtractClothesItemArea::OnTriggerStay(platform::Collider& other) {
    // Room is checked before anything is taken: AddClothes ignores a device when the shelf is
    // full, so one already extracted would end up nowhere.
    if (_hanger->IsFool() || _timer > 0.0f)
        return;
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    // A shelf whose device machine has no colours yet takes nothing.
    if (collector == nullptr || _colors == nullptr || _colors->empty())
        return;
    Clothes* clothes = nullptr;
    // The shelf's full colour list has priority; the pair of first colour and NONE is tried only
    // when that finds nothing.
    if (!collector->TryExtractClothes(clothes, _clothesType, *_colors) &&
        !collector->TryExtractClothes(clothes, _clothesType, _firstColorOnly))
        return;
    _hanger->AddClothes(*clothes);
    _timer = _extractItemCollDown;
}

void ExtractClothesItemArea::OnClothesTypeChanged(ClothesType type) {
    _clothesType = type;
}

void ExtractClothesItemArea::OnColorsChanged(const ColorList& colors) {
    _colors = colors;
    // Cleared first, so that a null or empty list leaves no pair from the former colours.
    _firstColorOnly.clear();
    if (_colors != nullptr && !_colors->empty())
        _firstColorOnly = {_colors->front(), ColorType::NONE};
}

GF_REGISTER_COMPONENT(ExtractClothesItemArea);

}  // namespace gf
