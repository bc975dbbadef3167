#include "platform/scene/Transform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// GLM's matrix products, four lanes at a time where the processor allows: the same multiplications
// and additions in the same order as GLM's operators, which go one lane at a time, and therefore
// the very same bits, so that a world computed either way plays out identically.
#if defined(__SSE2__)
__m128 Lanes(const Vec4& v) {
    return _mm_loadu_ps(&v.x);
}

__m128 Splat(float f) {
    return _mm_set1_ps(f);
}

// a * b: each column is ((a0 b.x + a1 b.y) + a2 b.z) + a3 b.w.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    const __m128 a0 = Lanes(a[0]);
    const __m128 a1 = Lanes(a[1]);
    const __m128 a2 = Lanes(a[2]);
    const __m128 a3 = Lanes(a[3]);
    Mat4 result;
    for (int c = 0; c < 4; ++c) {
        const Vec4& column = b[c];
        __m128 sum = _mm_add_ps(_mm_mul_ps(a0, Splat(column.x)), _mm_mul_ps(a1, Splat(column.y)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, Splat(column.z)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, Splat(column.w)));
        _mm_storeu_ps(&result[c].x, sum);
    }
    return result;
}

// m * (p, 1): (m0 p.x + m1 p.y) + (m2 p.z + m3 1).
Vec3 MultiplyPoint(const Mat4& m, const Vec3& p) {
    const __m128 low =
        _mm_add_ps(_mm_mul_ps(Lanes(m[0]), Splat(p.x)), _mm_mul_ps(Lanes(m[1]), Splat(p.y)));
    const __m128 high =
        _mm_add_ps(_mm_mul_ps(Lanes(m[2]), Splat(p.z)), _mm_mul_ps(Lanes(m[3]), Splat(1.0f)));
    Vec4 result;
    _mm_storeu_ps(&result.x, _mm_add_ps(low, high));
    return Vec3(result);
}
#else
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    return a * b;
}

Vec3 MultiplyPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.0f));
}
#endif

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkStale(unsigned char stale) {
    stale_ |= stale;
    ++version_;
    // A child's matrix, inverse and position come from this object's matrix, its rotation from
    // this object's rotation, its scale from this object's scale.
    unsigned char below = 0;
    if (stale & kMatrixStale)
        below |= kMoved;
    if (stale & kRotationStale)
        below |= kRotationStale;
    if (stale & kScaleStale)
        below |= kScaleStale;
    const std::size_t children = owner_.childCount();
    for (std::size_t i = 0; i < children; ++i)
        owner_.child(i).transform().Invalidate(below);
}

void Transform::UpdateMatrix() const {
    const Mat4 local = Multiply(
        Multiply(glm::translate(Mat4(1.0f), localPosition_), glm::mat4_cast(localRotation_)),
        glm::scale(Mat4(1.0f), localScale_));
    const Transform* p = parent();
    localToWorld_ = p ? Multiply(p->localToWorld(), local) : local;
    stale_ &= ~kMatrixStale;
}

void Transform::UpdateInverse() const {
    worldToLocal_ = glm::inverse(localToWorld());
    stale_ &= ~kInverseStale;
}

void Transform::UpdatePosition() const {
    // Through the parent's matrix rather than from this object's own: the same arithmetic whether
    // or not anything ever asks for this object's matrix.
    const Transform* p = parent();
    position_ = p ? p->TransformPoint(localPosition_) : localPosition_;
    stale_ &= ~kPositionStale;
}

void Transform::UpdateRotation() const {
    const Transform* p = parent();
    rotation_ = p ? p->rotation() * localRotation_ : localRotation_;
    stale_ &= ~kRotationStale;
}

void Transform::UpdateScale() const {
    const Transform* p = parent();
    scale_ = p ? p->lossyScale() * localScale_ : localScale_;
    stale_ &= ~kScaleStale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return MultiplyPoint(localToWorld(), local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return MultiplyPoint(worldToLocal(), world);
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    const Vec3 local = p ? p->InverseTransformPoint(world) : world;
    if (local == localPosition_)
        return;
    localPosition_ = local;
    Invalidate(kMoved);
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    const Quat local = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    if (local == localRotation_)
        return;
    localRotation_ = local;
    Invalidate(kTurned);
}

}  // namespace platform
