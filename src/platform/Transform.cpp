/*
 * Derives world values from the local position, rotation and scale through the chain of parents.
 * Both matrices and the world rotation are cached, each recomputed on demand when its own stale
 * bit is set. The setters take world values, store them relative to the parent and report a change
 * only if the local value differs.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Children derive their world values from this one, so the change has to reach them too.
void Transform::MarkStale() {
    stale_ = kAllStale;
    ++version_;
    for (std::size_t i = 0; i < owner_.childCount(); ++i)
        owner_.child(i).transform().Changed();
}

Mat4 Transform::localToWorld() const {
    if (stale_ & kMatrixStale) {
        // Applied right to left: a point is scaled, then rotated, then moved.
        const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) *
                           glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
        const Transform* p = parent();
        localToWorld_ = p ? p->localToWorld() * local : local;
        stale_ &= ~kMatrixStale;
    }
    return localToWorld_;
}

Mat4 Transform::worldToLocal() const {
    if (stale_ & kInverseStale) {
        worldToLocal_ = glm::inverse(localToWorld());
        stale_ &= ~kInverseStale;
    }
    return worldToLocal_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    if (stale_ & kRotationStale) {
        const Transform* p = parent();
        rotation_ = p ? p->rotation() * localRotation_ : localRotation_;
        stale_ &= ~kRotationStale;
    }
    return rotation_;
}

// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it is
// only approximate.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    const Vec3 local = p ? p->InverseTransformPoint(world) : world;
    if (local == localPosition_)
        return;
    localPosition_ = local;
    Changed();
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    // Normalizing keeps rounding errors from piling up over repeated calls.
    const Quat local = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    if (local == localRotation_)
        return;
    localRotation_ = local;
    Changed();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

}  // namespace platform
