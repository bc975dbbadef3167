/*
 * Mirrors a shelf's kind and count on a spinning platform: events swap the model and toggle the
 * platform, while the turn advances every frame.
 */
#include "production/DevicePreview.h"

#include "platform/base/Math.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/HangerMachine.h"

namespace gf {

void DevicePreview::OnEnable() {
    _countToken =
        _machine->ChangeClothesCountEvent.Subscribe(this, &DevicePreview::OnClothesCountChanged);
    _typeToken = _machine->ChangeClothesTypeEvent.Subscribe(this, &DevicePreview::ShowModel);
    // Takes up a kind that changed while the preview was not subscribed.
    ShowModel(_machine->ClothesType());
}

void DevicePreview::OnDisable() {
    _machine->ChangeClothesCountEvent.Unsubscribe(_countToken);
    _machine->ChangeClothesTypeEvent.Unsubscribe(_typeToken);
    _countToken = _typeToken = 0;
}

void DevicePreview::Update() {
    platform::Transform& platform = _rotatedPlatform->transform();
    const float degrees = _rotationSpeed * time().deltaTime();
    // Multiplying on the right turns the platform about its own Y axis. At 20 degrees per second,
    // a frame of 0.05 s adds 1 degree.
    platform.SetLocalRotation(platform.localRotation() *
                              glm::angleAxis(glm::radians(degrees), platform::Vec3(0, 1, 0)));
}

void DevicePreview::ShowModel(ClothesType type) {
    const auto model = ClothesIndex(type);
    // Hide first, then show, so that the same kind twice still ends with its model active.
    _previewModels[static_cast<std::size_t>(_currentModelId)]->SetActive(false);
    _currentModelId = static_cast<int>(model);
    _previewModels[model]->SetActive(true);
}

void DevicePreview::OnClothesCountChanged(int count) {
    // Goes on only when the visibility must flip: while shown, a count going from 3 to 2 gives
    // false == false and returns, but 1 to 0 gives true == false and hides the platform.
    if (!_hideWhenHangerNotEmpty || (count == 0) == _isHide)
        return;
    // Despite the flag's name: shown while the shelf holds a device, hidden once it is empty.
    _isHide = count == 0;
    _rotatedPlatform->SetActive(!_isHide);
}

GF_REGISTER_COMPONENT(DevicePreview);

}  // namespace gf
