#include "platform/render/ViewCover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// Far enough short of the far plane that a hit there still wins the depth test against the sky.
constexpr float kFarNdc = 0.999f;

Vec3 Unproject(const Mat4& toLocal, float x, float y, float z) {
    const Vec4 p = toLocal * Vec4(x, y, z, 1.0f);
    return Vec3(p) / p.w;
}

// Whether the segment from `a` to `b` meets the unit cube around the origin.
bool SegmentHitsCube(Vec3 a, Vec3 b) {
    float enter = 0.0f, leave = 1.0f;
    const Vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(a[axis]) > 0.5f)
                return false;
            continue;
        }
        float t0 = (-0.5f - a[axis]) / d[axis];
        float t1 = (0.5f - a[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// Whether the convex quad `corners` (in order round its rim) meets the unit cube around the
// origin: the quad clipped against each of the cube's six planes in turn leaves something.
bool QuadMeetsCube(const std::array<Vec3, 4>& corners) {
    // A convex polygon clipped by six planes gains at most one corner per plane.
    std::array<Vec3, 10> polygon{}, clipped{};
    std::copy(corners.begin(), corners.end(), polygon.begin());
    int count = 4;
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
        const int axis = plane / 2;
        const float side = plane % 2 == 0 ? 1.0f : -1.0f;
        // Inside where side · p[axis] <= 0.5.
        auto outside = [&](const Vec3& p) { return side * p[axis] - 0.5f; };
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Vec3& from = polygon[static_cast<std::size_t>(i)];
            const Vec3& to = polygon[static_cast<std::size_t>((i + 1) % count)];
            const float a = outside(from), b = outside(to);
            if (a <= 0.0f)
                clipped[static_cast<std::size_t>(kept++)] = from;
            if ((a <= 0.0f) != (b <= 0.0f))
                clipped[static_cast<std::size_t>(kept++)] = from + (to - from) * (a / (a - b));
        }
        polygon = clipped;
        count = kept;
    }
    return count > 0;
}

}  // namespace

bool ViewCover::BoxHidesFarPlane(const Mat4& model, const Mat4& inverseViewProjection) {
    // An unsheared, unmirrored box of some size: its faces are drawn facing out.
    const Vec3 x(model[0]), y(model[1]), z(model[2]);
    const float lx = glm::length(x), ly = glm::length(y), lz = glm::length(z);
    if (lx < 1e-4f || ly < 1e-4f || lz < 1e-4f)
        return false;
    constexpr float kSquare = 1e-3f;
    if (std::abs(glm::dot(x, y)) > kSquare * lx * ly ||
        std::abs(glm::dot(y, z)) > kSquare * ly * lz ||
        std::abs(glm::dot(z, x)) > kSquare * lz * lx || glm::dot(glm::cross(x, y), z) <= 0.0f) {
        return false;
    }
    const Mat4 toLocal = glm::inverse(model) * inverseViewProjection;
    constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    std::array<Vec3, 4> nearQuad{};
    for (int i = 0; i < 4; ++i) {
        const float cx = kCorners[i][0], cy = kCorners[i][1];
        nearQuad[static_cast<std::size_t>(i)] = Unproject(toLocal, cx, cy, -1.0f);
        if (!SegmentHitsCube(nearQuad[static_cast<std::size_t>(i)],
                             Unproject(toLocal, cx, cy, kFarNdc))) {
            return false;
        }
    }
    return !QuadMeetsCube(nearQuad);
}

}  // namespace platform
