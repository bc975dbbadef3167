/*
 * Tests the total before adding the frame's time, so the object lasts through the frame that
 * crosses the limit.
 */
#include "core/DestroyInTime.h"

#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void DestroyInTime::Update() {
    if (_lifeTimer > lifeTime) {
        world().Destroy(&gameObject());
        return;
    }
    _lifeTimer += time().deltaTime();
}

GF_REGISTER_COMPONENT(DestroyInTime);

}  // namespace gf
