/*
 * Draws the shelf's stock as a row of preview objects, one per place, with as many active as the
 * shelf holds devices. Start takes colours and kind, builds the row, refreshes it and then
 * subscribes; afterwards each shelf event redoes just the part it affects. Only a capacity change
 * rebuilds the row, and since new previews start as plain copies of the prefab, the three
 * refreshes have to follow Build.
 */
#include "production/HangerViewer.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/ClothesFactory.h"
#include "production/ClothesPreview.h"
#include "production/HangerMachine.h"

namespace gf {

void HangerViewer::Start() {
    // Colours and kind are taken first, because the refreshes below work from _clothesMat and
    // _clothesType and do not ask the shelf for them.
    TakeColors(_hanger->Colors());
    _clothesType = _hanger->ClothesType();
    Build();
    RefreshShown();
    RefreshType();
    RefreshMaterial();
    _maxCountToken = _hanger->ChangeMaxClothesCountEvent.Subscribe(
        this, &HangerViewer::OnMaxClothesCountChanged);
    _countToken =
        _hanger->ChangeClothesCountEvent.Subscribe(this, &HangerViewer::OnClothesCountChanged);
    _typeToken =
        _hanger->ChangeClothesTypeEvent.Subscribe(this, &HangerViewer::OnClothesTypeChanged);
    _colorsToken = _hanger->ChangeColorsEvent.Subscribe(this, &HangerViewer::OnColorsChanged);
}

void HangerViewer::OnDestroy() {
    _hanger->ChangeMaxClothesCountEvent.Unsubscribe(_maxCountToken);
    _hanger->ChangeClothesCountEvent.Unsubscribe(_countToken);
    _hanger->ChangeClothesTypeEvent.Unsubscribe(_typeToken);
    _hanger->ChangeColorsEvent.Unsubscribe(_colorsToken);
    _maxCountToken = _countToken = _typeToken = _colorsToken = 0;
}

void HangerViewer::Build() {
    for (ClothesPreview* preview : _clothesList)
        world().Destroy(&preview->gameObject());
    // Emptied together with the destruction above, so no pointer to a destroyed preview is used
    // later.
    _clothesList.clear();

    // A capacity of zero or less gives an empty row.
    const int count = std::max(0, _hanger->MaxClothesCount());
    const platform::Vec3 first = _pos1->transform().position();
    const platform::Vec3 last = _pos2->transform().position();
    for (int i = 0; i < count; ++i) {
        platform::GameObject* object = world().Instantiate(*_clothesPreviewPrefab, &gameObject());
        // A row of one place stands at the first place.
        const float t =
            count > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.f, 1.f)
                      : 0.0f;
        // Places are spread evenly with both ends included: for five places t is 0, 0.25, 0.5,
        // 0.75 and 1, so the third stands midway between _pos1 and _pos2.
        object->transform().SetPosition(first + (last - first) * t);
        _clothesList.push_back(object->GetComponent<ClothesPreview>());
    }
}

void HangerViewer::RefreshShown() {
    // With 3 devices and 6 places, previews 0 to 2 are active and 3 to 5 are not.
    const int count = _hanger->ClothesCount();
    for (std::size_t i = 0; i < _clothesList.size(); ++i)
        _clothesList[i]->gameObject().SetActive(static_cast<int>(i) < count);
}

void HangerViewer::RefreshType() {
    bool missingModel = false;
    for (ClothesPreview* preview : _clothesList) {
        // Caught for each preview, so the loop still reaches the others; the flag lets the message
        // below appear once and not once per preview.
        try {
            preview->SetClothesType(_clothesType);
        } catch (const std::out_of_range&) {
            missingModel = true;
        }
    }
    // A kind without a small model: the previews keep theirs, and the shelf and the machine that
    // announced the kind carry on.
    if (missingModel) {
        std::cerr << "HangerViewer: " << gameObject().Path() << ": no preview model for kind "
                  << static_cast<int>(_clothesType) << '\n';
    }
}

void HangerViewer::RefreshMaterial() {
    if (_clothesMat == nullptr)
        return;
    for (ClothesPreview* preview : _clothesList)
        preview->SetClothesMaterial(_clothesMat);
}

void HangerViewer::TakeColors(const ColorList& colors) {
    _colors = colors;
    // When there are fewer than two colours or no factory, _clothesMat is not cleared, so a
    // material found earlier stays in use.
    const ClothesFactory* factory = ClothesFactory::Instance();
    // Before the device machine has colours the previews keep their own material.
    if (_colors != nullptr && _colors->size() >= 2 && factory != nullptr)
        _clothesMat = factory->GetMaterial((*_colors)[0], (*_colors)[1]);
}

void HangerViewer::OnMaxClothesCountChanged(int /*count*/) {
    Build();
    RefreshShown();
    RefreshType();
    RefreshMaterial();
}

// The count passed in is not needed: RefreshShown asks the shelf, which has already changed its
// stack when it raises this event.
void HangerViewer::OnClothesCountChanged(int /*count*/) {
    RefreshShown();
}

// The kind is stored before the refresh that reads it, and the material is applied after the kind,
// the same order as in Start.
void HangerViewer::OnClothesTypeChanged(gf::ClothesType type) {
    _clothesType = type;
    RefreshType();
    RefreshMaterial();
}

void HangerViewer::OnColorsChanged(const ColorList& colors) {
    TakeColors(colors);
    RefreshMaterial();
}

GF_REGISTER_COMPONENT(HangerViewer);

}  // namespace gf
