#include "platform/render/ToCameraRotator.h"

#include "platform/app/World.h"
#include "platform/base/Interpolation.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

void ToCameraRotator::Start() {
    _transform = &transform();
    FaceCamera();
}

void ToCameraRotator::LateUpdate() {
    if (_updateRotation)
        FaceCamera();
}

void ToCameraRotator::FaceCamera() {
    // The main camera of the moment: rooms bring their own.
    const platform::Camera* main = world().mainCamera();
    if (main == nullptr)
        return;
    // Same forward as the camera, upright: a camera looking straight down keeps its own up.
    const platform::Transform& camera = main->transform();
    _transform->SetRotation(
        interpolation::LookRotation(camera.forward(), platform::Vec3(0, 1, 0), camera.up()));
}

GF_REGISTER_COMPONENT(ToCameraRotator);

}  // namespace platform
