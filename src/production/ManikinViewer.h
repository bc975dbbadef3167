// The large display model of a shelf: the model of the kind sold (WATCH … SMARTPHONES) in the
// material of the shelf's colours. Follows the shelf's (HangerMachine) kind and colours and takes
// the material from ClothesFactory; the models are Colorizers.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class Colorizer;
class HangerMachine;

class ManikinViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_hanger", &ManikinViewer::_hanger, platform::Required());
        f("_bodyVariants", &ManikinViewer::_bodyVariants);
    }

    void Start() override;
    void OnDestroy() override;

    gf::ClothesType ClothesType() const { return _clothesType; }
    // Shows the model of the kind. There are models for WATCH … SMARTPHONES only: any other kind
    // throws std::out_of_range ("clothesType") and the shown model stays.
    void SetClothesType(gf::ClothesType type);

  private:
    void ColorizeModel();
    // The shelf's kind reaches the model; a kind without a model is reported, not passed on to
    // the shelf that announced it.
    void ApplyClothesType(gf::ClothesType type);
    void OnClothesTypeChanged(gf::ClothesType type);
    void OnColorsChanged(const ColorList& colors);

    // Scene configuration.
    HangerMachine* _hanger = nullptr;
    // The models of WATCH, GAMEPAD, HEADPHONES and SMARTPHONES, in that order.
    std::vector<Colorizer*> _bodyVariants;

    // State.
    int _currentBodyId = 0;
    gf::ClothesType _clothesType = gf::ClothesType::WATCH;
    ColorList _colors;
    platform::EventToken _typeToken = 0;
    platform::EventToken _colorsToken = 0;
};

}  // namespace gf
