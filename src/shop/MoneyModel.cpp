#include "shop/MoneyModel.h"

#include <cassert>

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void MoneyModel::Start() {
    if (!_isRandomYRotate)
        return;
    assert(_rotatedObj != nullptr && "a turned note model needs its model");
    const float angle = random().Range(_minRot, _maxRot);
    platform::Transform& model = _rotatedObj->transform();
    // About the model's own up axis: the turn is applied after its current rotation.
    model.SetLocalRotation(model.localRotation() *
                           platform::QuatFromEulerDegrees(platform::Vec3(0.0f, angle, 0.0f)));
}

GF_REGISTER_COMPONENT(MoneyModel);

}  // namespace gf
