// The zone at an input board of a device machine: a carrier standing in it hands over one
// component of the board's colour per cooldown. Shows the board's count and capacity ("3/10") in
// the board's colour. Works in physics steps with carriers' IItemCollector; follows the board's
// (DyeResource) colour, count and capacity.
#pragma once

#include <vector>

#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class UiImage;
class UiText;
}  // namespace platform

namespace gf {

class DyeResource;

class ExtractDyeItemArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_resource", &ExtractDyeItemArea::_resource, platform::Required());
        f("_extractItemCollDown", &ExtractDyeItemArea::_extractItemCollDown);
        f("_textField", &ExtractDyeItemArea::_textField, platform::Required());
        f("_image", &ExtractDyeItemArea::_image, platform::Required());
        f("_colorsSet", &ExtractDyeItemArea::_colorsSet);
    }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

    // The input board it fills.
    DyeResource* Resource() const { return _resource; }

  private:
    // The count and capacity in the board's colour; std::out_of_range for a colour outside
    // ColorType.
    void Show();
    void OnColorChanged(ColorType color);
    void OnResCountChanged(int count);
    void OnMaxResCountChanged(int count);

    // Scene configuration.
    DyeResource* _resource = nullptr;
    float _extractItemCollDown = 0.2f;
    platform::UiText* _textField = nullptr;
    platform::UiImage* _image = nullptr;
    // The display colour of each ColorType, in enum order.
    std::vector<platform::Vec4> _colorsSet;

    // State.
    ColorType _color = ColorType::NONE;
    float _timer = 0.0f;
    int _maxResCount = 0;
    int _resCount = 0;
    platform::EventToken _colorToken = 0;
    platform::EventToken _countToken = 0;
    platform::EventToken _maxCountToken = 0;
};

}  // namespace gf
