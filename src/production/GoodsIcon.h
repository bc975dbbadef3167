// The icon of the kind a device machine (PrintMachine) makes: one icon object per kind, the one
// of the current kind shown. Follows the machine's kind changes.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class PrintMachine;

class GoodsIcon : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &GoodsIcon::_machine, platform::Required());
        f("_iconsObjects", &GoodsIcon::_iconsObjects);
    }

    void Start() override;
    void OnDestroy() override;

  private:
    void ShowIcon(ClothesType type);
    void OnCreatingClothesTypeChanged(PrintMachine& machine);

    // Scene configuration.
    PrintMachine* _machine = nullptr;
    // One icon per kind, in ClothesType order.
    std::vector<platform::GameObject*> _iconsObjects;

    // State.
    int _currentIconId = 0;
    platform::EventToken _typeToken = 0;
};

}  // namespace gf
