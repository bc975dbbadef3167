/*
 * Takes the matrices from the world's main camera, or builds them for a fixed eye aimed at the
 * origin when there is none, and multiplies them last so that both cases share one product.
 * WorldToScreen relies on that product and on the stored screen size.
 */
#include "platform/render/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace platform {

RenderView RenderView::FromWorld(const World& world) {
    RenderView v;
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    v.screen_ = glm::max(world.screenSize(), Vec2(1.0f));
    if (const Camera* camera = world.mainCamera()) {
        v.view_ = camera->ViewMatrix();
        v.projection_ = camera->ProjectionMatrix();
        v.eye_ = camera->transform().position();
        v.fromCamera_ = true;
    } else {
        v.eye_ = FallbackEye();
        // The engine's world is left-handed (+Z forward): mirror Z into OpenGL's right-handed view
        // space, as Camera::ViewMatrix does.
        const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
        v.view_ =
            glm::lookAtRH(Vec3(flip * Vec4(v.eye_, 1.0f)), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)) *
            flip;
        v.projection_ = glm::perspective(glm::radians(kFallbackFieldOfView),
                                         v.screen_.x / v.screen_.y, 0.3f, 1000.0f);
    }
    v.viewProjection_ = v.projection_ * v.view_;
    return v;
}

Vec3 RenderView::WorldToScreen(const Vec3& world) const {
    const Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
    // Keeps the division finite for a point level with the eye; the returned z is still the
    // unchanged clip.w.
    const float w = clip.w == 0.0f ? 1e-6f : clip.w;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x + 1.0f) * 0.5f * screen_.x, (1.0f - ndc.y) * 0.5f * screen_.y, clip.w);
}

}  // namespace platform
