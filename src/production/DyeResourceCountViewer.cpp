/*
 * Turns a board's notifications into a colour and a fill share on its gauge, recomputing the share
 * from the board each time.
 */
#include "production/DyeResourceCountViewer.h"

#include "platform/scene/ComponentRegistry.h"
#include "production/DyeModel.h"
#include "production/DyeResource.h"

namespace gf {

void DyeResourceCountViewer::OnEnable() {
    _colorToken = _res->ChangeColorEvent.Subscribe(this, &DyeResourceCountViewer::OnChangeColor);
    _countToken = _res->ChangeResCountEvent.Subscribe(this, &DyeResourceCountViewer::OnChangeCount);
    // A raised capacity changes the share a count fills.
    _maxCountToken =
        _res->ChangeMaxResCountEvent.Subscribe(this, &DyeResourceCountViewer::OnChangeCount);
    // Colour and fill are read directly because changes made while disabled were not heard.
    _dyeModel->SetColor(_res->Color());
    ShowFullness();
}

void DyeResourceCountViewer::OnDisable() {
    _res->ChangeColorEvent.Unsubscribe(_colorToken);
    _res->ChangeResCountEvent.Unsubscribe(_countToken);
    _res->ChangeMaxResCountEvent.Unsubscribe(_maxCountToken);
    _colorToken = _countToken = _maxCountToken = 0;
}

void DyeResourceCountViewer::OnChangeColor(ColorType color) {
    _dyeModel->SetColor(color);
}

// Serves both the count and the capacity event, so the argument may be either number and is
// ignored.
void DyeResourceCountViewer::OnChangeCount(int /*value*/) {
    ShowFullness();
}

void DyeResourceCountViewer::ShowFullness() {
    // The share needs float division: 3 of 12 gives 0.25, where integers would give 0. A count
    // above the capacity is held at 1 by SetFullness, which also skips changes below its
    // threshold, such as one component on a board for 200.
    const int capacity = _res->MaxResourceCount();
    // A board without room shows empty.
    const float share =
        capacity > 0 ? static_cast<float>(_res->ResourceCount()) / static_cast<float>(capacity)
                     : 0.0f;
    _dyeModel->SetFullness(share);
}

GF_REGISTER_COMPONENT(DyeResourceCountViewer);

}  // namespace gf
