/*
 * Copies the Dye's current colour into the DyeModel on enabling, then repeats that for each change
 * event until disabling ends the subscription.
 */
#include "production/DyeViewer.h"

#include "items/Dye.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/DyeModel.h"

namespace gf {

void DyeViewer::OnEnable() {
    // A token of 0 means not subscribed, so a repeated enable adds no second subscription.
    if (_colorToken == 0)
        _colorToken = _dye->ChangeColorEvent.Subscribe(this, &DyeViewer::OnChangeColor);
    OnChangeColor(_dye->Color());
}

void DyeViewer::OnDisable() {
    if (_colorToken != 0)
        _dye->ChangeColorEvent.Unsubscribe(_colorToken);
    _colorToken = 0;
}

void DyeViewer::OnChangeColor(ColorType color) {
    _dyeModel->SetColor(color);
}

GF_REGISTER_COMPONENT(DyeViewer);

}  // namespace gf
