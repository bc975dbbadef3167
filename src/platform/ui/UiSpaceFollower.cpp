#include "platform/ui/UiSpaceFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/app/World.h"
#include "platform/base/Interpolation.h"
#include "platform/base/Time.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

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

void UiSpaceFollower::LateUpdate() {
    if (_transform == nullptr || !world().drawn())
        return;
    const Vec2 shift = world().ui().EdgeShift(_edgeTicket);
    if (shift.x == 0.0f && shift.y == 0.0f)
        return;
    const float k = std::max(_transform->scale(), 1e-6f);
    _edgeShift = shift / k;
    _transform->offsetMin += _edgeShift;
    _transform->offsetMax += _edgeShift;
}

void UiSpaceFollower::Follow(float dt) {
    if (_transform == nullptr || !world().drawn())
        return;
    // The follow step starts from where the label itself put it, not where the edge moved it.
    _transform->offsetMin -= _edgeShift;
    _transform->offsetMax -= _edgeShift;
    _edgeShift = Vec2(0.0f);
    world().ui().WithdrawFromEdge(_edgeTicket);
    if (_target == nullptr || !_isMove)
        return;
    // The main camera of the moment: rooms bring their own.
    const platform::Camera* camera = world().mainCamera();
    if (camera == nullptr)
        return;

    const Vec3 screen = camera->WorldToScreenPoint(_target->transform().position());
    Vec3 to(screen.x, screen.y, 0.0f);
    const ScreenRect rect = _transform->ScreenRect();
    bool atEdge = false;
    ScreenEdge edge = ScreenEdge::Left;
    float pushed = 0.0f;  // how far the label was pulled onto the screen
    bool offScreen = false;
    if (_keepOnScreen && screen.z > 0.0f) {
        const Vec2 size = world().screenSize();
        const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
        const bool partly =
            to.x + hw > 0.0f && to.x - hw < size.x && to.y + hh > 0.0f && to.y - hh < size.y;
        if (partly && size.x >= rect.width && size.y >= rect.height) {
            to.x = std::clamp(to.x, hw, size.x - hw);
            to.y = std::clamp(to.y, hh, size.y - hh);
            // Held against a side edge first: those are long enough to spread labels along.
            if (to.x != screen.x) {
                atEdge = true;
                edge = to.x > screen.x ? ScreenEdge::Left : ScreenEdge::Right;
                pushed = std::abs(to.x - screen.x);
            } else if (to.y != screen.y) {
                atEdge = true;
                edge = to.y > screen.y ? ScreenEdge::Top : ScreenEdge::Bottom;
                pushed = std::abs(to.y - screen.y);
            }
            if (atEdge && _hideAtEdge) {
                // Wholly past the edge it would be held at.
                atEdge = false;
                offScreen = true;
                switch (edge) {
                    case ScreenEdge::Left:
                        to.x = -hw - 1.0f;
                        break;
                    case ScreenEdge::Right:
                        to.x = size.x + hw + 1.0f;
                        break;
                    case ScreenEdge::Top:
                        to.y = -hh - 1.0f;
                        break;
                    case ScreenEdge::Bottom:
                        to.y = size.y + hh + 1.0f;
                        break;
                }
            }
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
    const ScreenRect placed{rect.x + next.x - from.x, rect.y + next.y - from.y, rect.width,
                            rect.height};
    if (atEdge) {
        // The nearer its target is to the screen, the longer a label keeps its place at the edge.
        world().ui().PlaceAtEdge(_edgeTicket, placed, edge, -pushed);
    } else if (screen.z > 0.0f && !offScreen) {
        // A label over something on screen stays; those held at the edges keep off it.
        world().ui().PlaceObstacle(_edgeTicket, placed, _keepClear);
    }
}

GF_REGISTER_COMPONENT(UiSpaceFollower);

}  // namespace platform
