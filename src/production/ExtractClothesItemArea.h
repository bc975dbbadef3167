// The zone at a shelf: a carrier standing in it hands over one device per cooldown, of the kind
// the shelf sells and in its colours (or in its first colour alone). Works in physics steps with
// carriers' IItemCollector; follows the shelf's (HangerMachine) kind and colours.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class HangerMachine;

class ExtractClothesItemArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_hanger", &ExtractClothesItemArea::_hanger, platform::Required());
        f("_extractItemCollDown", &ExtractClothesItemArea::_extractItemCollDown);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;

    // The shelf it fills.
    HangerMachine* Hanger() const { return _hanger; }

  private:
    void OnClothesTypeChanged(ClothesType type);
    void OnColorsChanged(const ColorList& colors);

    // Scene configuration.
    HangerMachine* _hanger = nullptr;
    float _extractItemCollDown = 0.2f;

    // State.
    ClothesType _clothesType = ClothesType::WATCH;
    ColorList _colors;
    // (first colour of the shelf, NONE): a one-colour device the shelf also takes.
    std::vector<ColorType> _firstColorOnly;
    float _timer = 0.0f;
    platform::EventToken _typeToken = 0;
    platform::EventToken _colorsToken = 0;
};

}  // namespace gf
