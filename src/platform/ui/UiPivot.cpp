#include "platform/ui/UiPivot.h"

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Below this squared length an axis counts as pointing straight out of the screen.
constexpr float kOutOfScreen = 1e-6f;

}  // namespace

ScreenRect UiPivot::Place(const ScreenRect& laidOut) const {
    const Vec3 at = transform().position();
    const Vec3 scale = transform().localScale();
    const float width = laidOut.width * scale.x;
    const float height = laidOut.height * scale.y;
    const float top = world().screenSize().y - at.y;
    return platform::ScreenRect{at.x - width * 0.5f, top - height * 0.5f, width, height};
}

Vec2 UiPivot::Direction() const {
    const Quat rotation = transform().rotation();
    Vec3 axis = rotation * Vec3(0.0f, 0.0f, 1.0f);
    if (axis.x * axis.x + axis.y * axis.y < kOutOfScreen)
        axis = rotation * Vec3(1.0f, 0.0f, 0.0f);
    const Vec2 onScreen(axis.x, -axis.y);  // y flips: the transform counts up, the screen down
    const float length = glm::length(onScreen);
    return length * length < kOutOfScreen ? Vec2(1.0f, 0.0f) : onScreen / length;
}

GF_REGISTER_COMPONENT(UiPivot);

}  // namespace platform
