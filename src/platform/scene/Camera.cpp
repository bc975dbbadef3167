/*
 * Turns the transform's pose, the lens fields and the world's screen size into matrices, screen
 * points and rays. VerticalFieldOfView feeds both the projection matrix and the point and ray
 * conversions, so all of them agree on a narrow screen. WorldToScreenPoint works from the cached
 * View, while the matrices and ScreenPointToRay compute afresh on each call.
 */
#include "platform/scene/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Keeps divisions finite for points in the camera's plane and for empty screens.
constexpr float kTiny = 1e-6f;

// Keeps the sign of tiny negative values; zero becomes +kTiny.
float NonZero(float v) {
    return std::fabs(v) < kTiny ? (v < 0.0f ? -kTiny : kTiny) : v;
}

}  // namespace

void Camera::OnEnable() {
    if (isMain)
        world().AddMainCamera(this);
}

// Asks for removal whatever isMain says now, since that public field may have changed after
// OnEnable.
void Camera::OnDisable() {
    world().RemoveMainCamera(this);
}

float Camera::aspect() const {
    const Vec2 size = world().screenSize();
    return size.x / NonZero(size.y);
}

float Camera::VerticalFieldOfView() const {
    const float a = aspect();
    if (fitAspect <= 0.0f || a >= fitAspect || a <= 0.0f)
        return fieldOfView;
    // Width goes with tanHalf times aspect, so the tangent grows as the aspect shrinks: with
    // fieldOfView 60, fitAspect 1 and aspect 0.5, 0.577 becomes 1.155 and the field about 98
    // degrees.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * fitAspect / a;
    return glm::degrees(2.0f * std::atan(tanHalf));
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Camera space looks down +Z; OpenGL view space down -Z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(VerticalFieldOfView()), aspect(), nearClip, farClip);
}

// Pose, lens and screen are refreshed separately, so a moving camera doesn't recompute the
// tangent. The valid flag is set only at the end, which makes the first call fill all three.
const Camera::View& Camera::CurrentView() const {
    const Transform& t = transform();
    if (!view_.valid || view_.version != t.version()) {
        view_.position = t.position();
        view_.inverseRotation = glm::inverse(t.rotation());
        // Taken after the reads: reading is what makes the next change move the version.
        view_.version = t.version();
    }
    const float vertical = VerticalFieldOfView();
    if (!view_.valid || view_.fieldOfView != vertical) {
        view_.fieldOfView = vertical;
        view_.tanHalf = std::tan(glm::radians(vertical) * 0.5f);
    }
    const Vec2 size = world().screenSize();
    if (!view_.valid || view_.screenSize != size) {
        view_.screenSize = size;
        view_.aspect = size.x / NonZero(size.y);
    }
    view_.valid = true;
    return view_;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const View& view = CurrentView();
    const Vec3 local = view.inverseRotation * (world - view.position);
    // Only the divisor is kept away from zero; the returned z is the true local depth.
    const float depth = NonZero(local.z);
    const float ndcX = local.x / (depth * view.tanHalf * view.aspect);
    const float ndcY = local.y / (depth * view.tanHalf);
    const Vec2 size = view.screenSize;
    return Vec3((ndcX + 1.0f) * 0.5f * size.x, (1.0f - ndcY) * 0.5f * size.y, local.z);
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    const Vec2 size = world().screenSize();
    const float ndcX = 2.0f * screen.x / NonZero(size.x) - 1.0f;
    // Screen y runs down and ndc y up: pixel row 0 gives 1, the bottom edge gives -1.
    const float ndcY = 1.0f - 2.0f * screen.y / NonZero(size.y);
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
    // Through the point on the plane one metre in front of the camera.
    const Vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    // Since local.z is 1, scaling by nearClip puts the origin on the near plane, off the camera's
    // axis for points away from the centre.
    const Transform& t = transform();
    const Quat rotation = t.rotation();
    origin = t.position() + rotation * (local * nearClip);
    direction = glm::normalize(rotation * local);
}

GF_REGISTER_COMPONENT(Camera);

}  // namespace platform
