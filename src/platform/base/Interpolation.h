// The small vector and rotation steps the followers and movers are built from: moving towards a
// point by at most a distance, spherical interpolation of position vectors, normalised and capped
// rotation steps, and a facing rotation from a direction.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/base/FollowMode.h"
#include "platform/base/Math.h"

namespace platform::interpolation {

// Straight from `from` towards `to` by at most `maxDelta`, never past it.
inline Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDelta) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance == 0.0f)
        return to;
    return from + delta * (maxDelta / distance);
}

// Spherical interpolation of two position vectors: the direction turns by t of the angle between
// them, the length goes linearly. t is not clamped (t beyond 0 … 1 extrapolates).
inline Vec3 SlerpUnclamped(const Vec3& from, const Vec3& to, float t) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-6f || toLength < 1e-6f)
        return from + (to - from) * t;
    const Vec3 a = from / fromLength;
    const Vec3 b = to / toLength;
    const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = fromLength + (toLength - fromLength) * t;
    if (angle < 1e-5f)
        return glm::normalize(a + (b - a) * t) * length;
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis across them will do.
        axis = glm::cross(a, Vec3(1, 0, 0));
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(a, Vec3(0, 1, 0));
    }
    return glm::angleAxis(angle * t, glm::normalize(axis)) * a * length;
}

inline Vec3 Slerp(const Vec3& from, const Vec3& to, float t) {
    return SlerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

// Normalised linear interpolation along the shorter way; t clamped to 0 … 1.
inline Quat Nlerp(const Quat& from, const Quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(Quat(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                               from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t));
}

// Spherical interpolation along the shorter way; t is not clamped.
inline Quat SlerpUnclamped(const Quat& from, const Quat& to, float t) {
    const Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    const float cosine = std::clamp(glm::dot(from, target), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle < 1e-5f)
        return glm::normalize(from + (target - from) * t);
    const float s = std::sin(angle);
    return glm::normalize(from * (std::sin((1.0f - t) * angle) / s) +
                          target * (std::sin(t * angle) / s));
}

inline Quat Slerp(const Quat& from, const Quat& to, float t) {
    return SlerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

// The angle in degrees between two rotations.
inline float AngleDegrees(const Quat& a, const Quat& b) {
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

// From `from` towards `to` by at most `maxDegrees`, never past it.
inline Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleDegrees(from, to);
    if (angle <= maxDegrees || angle < 1e-4f)
        return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

// The rotation whose forward (+Z) is `forward` and whose up leans towards `up`; when the two are
// parallel `fallbackUp` is used instead. A zero forward gives the identity.
inline Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0),
                         const Vec3& fallbackUp = Vec3(0, 0, 1)) {
    if (glm::length(forward) < 1e-6f)
        return platform::IdentityQuat();
    const Vec3 f = glm::normalize(forward);
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f)
        right = glm::cross(fallbackUp, f);
    right = glm::normalize(right);
    const Vec3 u = glm::cross(f, right);
    glm::mat3 basis(right, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

// One step of a follower's position towards its target in the given mode: `share` is the fraction
// of the gap the lerp and slerp modes close, `maxDelta` the most MOVETOWARDS moves.
inline platform::Vec3 FollowStep(FollowMode mode, const platform::Vec3& from,
                                 const platform::Vec3& to, float share, float maxDelta) {
    switch (mode) {
        case FollowMode::LERP:
            return from + (to - from) * std::clamp(share, 0.0f, 1.0f);
        case FollowMode::SLERP:
            return Slerp(from, to, share);
        case FollowMode::SLERPUNCLAMPED:
            return SlerpUnclamped(from, to, share);
        case FollowMode::MOVETOWARDS:
            return MoveTowards(from, to, maxDelta);
    }
    return to;
}

}  // namespace platform::interpolation
