#include "items/ToCameraRotator.h"

#include "items/Interpolation.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace gf {

void ToCameraRotator::Start() {
    _camera = world().mainCamera();
    _transform = &transform();
    FaceCamera();
}

void ToCameraRotator::LateUpdate() {
    if (_updateRotation)
        FaceCamera();
}

void ToCameraRotator::FaceCamera() {
    if (_camera == nullptr)
        return;
    // Same forward as the camera, upright: a camera looking straight down keeps its own up.
    const platform::Transform& camera = _camera->transform();
    _transform->SetRotation(
        interpolation::LookRotation(camera.forward(), platform::Vec3(0, 1, 0), camera.up()));
}

GF_REGISTER_COMPONENT(ToCameraRotator);

}  // namespace gf
