// A turning model of the kind a shelf sells, on a platform that spins about its vertical axis.
// With _hideWhenHangerNotEmpty set, the platform is shown only while the shelf holds a device
// (the rule acts on count changes only). Follows the shelf's (HangerMachine) kind and count.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class HangerMachine;

class DevicePreview : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &DevicePreview::_machine, platform::Required());
        f("_previewModels", &DevicePreview::_previewModels);
        f("_rotatedPlatform", &DevicePreview::_rotatedPlatform, platform::Required());
        f("_rotationSpeed", &DevicePreview::_rotationSpeed);
        f("_hideWhenHangerNotEmpty", &DevicePreview::_hideWhenHangerNotEmpty);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowModel(ClothesType type);
    void OnClothesCountChanged(int count);

    // Scene configuration.
    HangerMachine* _machine = nullptr;
    // One model per kind, in ClothesType order.
    std::vector<platform::GameObject*> _previewModels;
    platform::GameObject* _rotatedPlatform = nullptr;
    // Degrees per second.
    float _rotationSpeed = 20.0f;
    bool _hideWhenHangerNotEmpty = false;

    // State.
    int _currentModelId = 0;
    bool _isHide = false;
    platform::EventToken _countToken = 0;
    platform::EventToken _typeToken = 0;
};

}  // namespace gf
