// The preview row of a shelf: one small preview per place, evenly spaced from the first place to
// the last, lit for the places that hold a device, all showing the kind and colours sold. Made
// from a ClothesPreview template; follows the shelf's (HangerMachine) capacity, count, kind and
// colours, and takes the colour material from ClothesFactory.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Material;
class Template;
}  // namespace platform

namespace gf {

class ClothesPreview;
class HangerMachine;

class HangerViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_hanger", &HangerViewer::_hanger, platform::Required());
        f("_clothesPreviewPrefab", &HangerViewer::_clothesPreviewPrefab, platform::Required());
        f("_pos1", &HangerViewer::_pos1, platform::Required());
        f("_pos2", &HangerViewer::_pos2, platform::Required());
    }

    void Start() override;
    void OnDestroy() override;

    // The previews made, first place first.
    const std::vector<ClothesPreview*>& Previews() const { return _clothesList; }

  private:
    void Build();
    void RefreshShown();
    void RefreshType();
    void RefreshMaterial();
    void TakeColors(const ColorList& colors);
    void OnMaxClothesCountChanged(int count);
    void OnClothesCountChanged(int count);
    void OnClothesTypeChanged(gf::ClothesType type);
    void OnColorsChanged(const ColorList& colors);

    // Scene configuration.
    HangerMachine* _hanger = nullptr;
    const platform::Template* _clothesPreviewPrefab = nullptr;
    // The first and the last place of the row.
    platform::GameObject* _pos1 = nullptr;
    platform::GameObject* _pos2 = nullptr;

    // State.
    ColorList _colors;
    gf::ClothesType _clothesType = gf::ClothesType::WATCH;
    const platform::Material* _clothesMat = nullptr;
    std::vector<ClothesPreview*> _clothesList;
    platform::EventToken _maxCountToken = 0;
    platform::EventToken _countToken = 0;
    platform::EventToken _typeToken = 0;
    platform::EventToken _colorsToken = 0;
};

}  // namespace gf
