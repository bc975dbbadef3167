/*
 * Shows a colour by swapping a material and a fill by scaling an inner model between two limits.
 * The stored fill is the target and changes at once, while the visible scale may lag behind in a
 * routine. Both ways of setting the fill stop a running routine before they take over the scale,
 * so only one writer is at work.
 */
#include "production/DyeModel.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace gf {
namespace {

// The renderer's first slot takes the material; a renderer without slots gets one.
void PutOnMaterial(platform::MeshRenderer& renderer, const platform::Material* material) {
    if (renderer.materialCount() == 0) {
        renderer.SetMaterials({material});
    } else {
        renderer.SetMaterial(0, material);
    }
}

}  // namespace

void DyeModel::SetColor(ColorType color) {
    const std::size_t index = ColorIndex(color);
    if (color == _color)
        return;
    // Looked up before the colour is stored: if at() throws, the old colour and material still
    // match.
    const platform::Material* material = _materialVariants.at(index);
    _color = color;
    PutOnMaterial(*_renderer, material);
}

void DyeModel::SetFullness(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared with the last accepted fill, so small steps add up: from 0.5, a call with 0.505 is
    // ignored, but a following 0.512 is taken.
    if (std::abs(value - _fullness) < FullnessThreshold)
        return;
    _fullness = value;
    const platform::Vec3 target = ScaleFor(_fullness);
    if (!gameObject().activeInHierarchy()) {
        _fillModel->transform().SetLocalScale(target);
        return;
    }
    // The new ease starts from whatever scale the stopped one had reached, so the fill does not
    // jump.
    StopRoutine(_changeScaleCoroutine);
    _changeScaleCoroutine = StartRoutine(ChangeScaleCoroutine(target));
}

void DyeModel::HardSetFullness(float value) {
    StopRoutine(_changeScaleCoroutine);
    _fullness = std::clamp(value, 0.0f, 1.0f);
    _fillModel->transform().SetLocalScale(ScaleFor(_fullness));
}

platform::Vec3 DyeModel::ScaleFor(float fullness) const {
    // With the default limits a fill of 0.25 gives (1, 0.25, 1), so only the height changes.
    return _minScale + (_maxScale - _minScale) * fullness;
}

platform::Routine DyeModel::ChangeScaleCoroutine(platform::Vec3 target) {
    platform::Transform& fill = _fillModel->transform();
    const platform::Vec3 start = fill.localScale();
    float elapsed = 0.0f;
    while (true) {
        elapsed += time().deltaTime();
        const float k = _scaleCurve.Evaluate(std::clamp(elapsed / ChangeScaleDuration, 0.0f, 1.0f));
        fill.SetLocalScale(start + (target - start) * k);
        co_await platform::Wait::NextFrame();
        // Tested after the wait, so the curve's last value is seen for a frame; the exact target
        // then follows, even if the curve does not end at 1.
        if (elapsed >= ChangeScaleDuration) {
            fill.SetLocalScale(target);
            co_return;
        }
    }
}

GF_REGISTER_COMPONENT(DyeModel);

}  // namespace gf
