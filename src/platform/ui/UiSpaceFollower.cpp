#include "platform/ui/UiSpaceFollower.h"

#include <algorithm>

#include "platform/app/World.h"
#include "platform/base/Interpolation.h"
#include "platform/base/Time.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace ip = interpolation;

void UiSpaceFollower::Awake() {
    _transform = gameObject().GetComponent<platform::UiRect>();
}

void UiSpaceFollower::FixedUpdate() {
    if (_updateMode == UpdateMode::FIXEDUPDATE)
        Follow(time().fixedDeltaTime());
}

void UiSpaceFollower::Update() {
    if (_updateMode == UpdateMode::UPDATE)
        Follow(time().deltaTime());
}

void UiSpaceFollower::Follow(float dt) {
    if (_target == nullptr || !_isMove || _transform == nullptr || !world().drawn())
        return;
    // The main camera of the moment: rooms bring their own.
    const platform::Camera* camera = world().mainCamera();
    if (camera == nullptr)
        return;

    const Vec3 screen = camera->WorldToScreenPoint(_target->transform().position());
    Vec3 to(screen.x, screen.y, 0.0f);
    const ScreenRect rect = _transform->ScreenRect();
    if (_keepOnScreen && screen.z > 0.0f) {
        const Vec2 size = world().screenSize();
        const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
        const bool partly =
            to.x + hw > 0.0f && to.x - hw < size.x && to.y + hh > 0.0f && to.y - hh < size.y;
        if (partly && size.x >= rect.width && size.y >= rect.height) {
            to.x = std::clamp(to.x, hw, size.x - hw);
            to.y = std::clamp(to.y, hh, size.y - hh);
        }
    }
    const Vec2 center = rect.Center();
    const Vec3 from(center.x, center.y, 0.0f);
    const float share = 1.0f - _smoothnes;
    const Vec3 next = ip::FollowStep(_followMode, from, to, share, _maxDeltaPos * dt);
    // The rectangle keeps its size and anchors; only its offsets shift (in reference pixels).
    const float k = std::max(_transform->scale(), 1e-6f);
    const Vec2 shift((next.x - from.x) / k, (next.y - from.y) / k);
    _transform->offsetMin += shift;
    _transform->offsetMax += shift;
}

GF_REGISTER_COMPONENT(UiSpaceFollower);

}  // namespace platform
