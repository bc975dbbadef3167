// A coloured container with a fill: the look of a component item, of the containers on a component
// machine's conveyor and of the fill gauges of a device machine's boards. Wears the material of its
// colour on its renderer and shows its fill by scaling an inner model, easing towards a new fill
// over 0.3 s. Written by DyeViewer, DyeMachineView and DyeResourceCountViewer.
#pragma once

#include <vector>

#include "items/ColorType.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Curve.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace gf {

class DyeModel : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_fullness", &DyeModel::_fullness);
        f("_fillModel", &DyeModel::_fillModel, platform::Required());
        f("_minScale", &DyeModel::_minScale);
        f("_maxScale", &DyeModel::_maxScale);
        f("_scaleCurve", &DyeModel::_scaleCurve);
        f("_color", &DyeModel::_color);
        f("_renderer", &DyeModel::_renderer, platform::Required());
        f("_materialVariants", &DyeModel::_materialVariants, platform::NonEmpty());
    }

    // Seconds an eased change of fill takes.
    static constexpr float ChangeScaleDuration = 0.3f;
    // Fill changes smaller than this are not shown.
    static constexpr float FullnessThreshold = 0.01f;

    float Fullness() const { return _fullness; }
    // Clamped to 0 … 1; eases the inner model to the new fill (at once while the model is hidden).
    void SetFullness(float value);
    // Clamped to 0 … 1 and shown at once, however small the change.
    void HardSetFullness(float value);

    ColorType Color() const { return _color; }
    // Puts on the colour's material when the colour differs; std::out_of_range for a colour
    // outside ColorType, and the material stays.
    void SetColor(ColorType color);

  private:
    friend struct DyeModelTestAccess;

    platform::Vec3 ScaleFor(float fullness) const;
    platform::Routine ChangeScaleCoroutine(platform::Vec3 target);

    // Scene configuration (the fill and colour are also the initial state).
    float _fullness = 0.0f;
    platform::GameObject* _fillModel = nullptr;
    platform::Vec3 _minScale{1.0f, 0.0f, 1.0f};
    platform::Vec3 _maxScale{1.0f};
    platform::Curve _scaleCurve = platform::Curve::Linear();
    ColorType _color = ColorType::NONE;
    platform::MeshRenderer* _renderer = nullptr;
    // One material per colour, in the order of ColorType.
    std::vector<const platform::Material*> _materialVariants;

    // State.
    platform::RoutineHandle _changeScaleCoroutine;
};

}  // namespace gf
