/*
 * Generates the vertices and indices of the primitive shapes. Round ones are made of rings: Ring
 * lays out vertices, Band joins two rings of equal slice count, Cap fills a circle with a fan, and
 * SphereBands stacks rings by latitude. Slice and stack counts must be at least 1, since angles
 * are divided by them. Faces that meet at a hard edge have separate vertices, because a vertex
 * carries one normal.
 */
#include "platform/render/PrimitiveMeshes.h"

#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// A ring of vertices at height y around the Y axis, with normals from `normalAt(angle)`.
template <class Normal>
std::uint32_t Ring(MeshData& m, int slices, float radius, float y, Normal normalAt) {
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    // The loop runs one past the last slice, so 24 slices give 25 vertices. The extra one sits
    // where the first does, which lets Band and Cap use i + 1 without wrapping round.
    for (int i = 0; i <= slices; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(slices);
        m.Add(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), normalAt(a));
    }
    return first;
}

// Joins two rings made by Ring (lower first) with outward-facing quads.
void Band(MeshData& m, std::uint32_t lower, std::uint32_t upper, int slices) {
    for (int i = 0; i < slices; ++i) {
        // At angle 0, a to c points up and a to b points towards +Z; up × +Z is +X, which is
        // outward. Swapping the two rings would turn the faces inward.
        const std::uint32_t a = lower + i, b = lower + i + 1, c = upper + i, d = upper + i + 1;
        m.Triangle(a, c, b);
        m.Triangle(b, c, d);
    }
}

// A flat cap at height y facing up (+1) or down (-1).
void Cap(MeshData& m, int slices, float radius, float y, float facing) {
    const Vec3 n(0.0f, facing, 0.0f);
    const std::uint32_t centre = m.Add(Vec3(0.0f, y, 0.0f), n);
    const std::uint32_t ring = Ring(m, slices, radius, y, [&](float) { return n; });
    for (int i = 0; i < slices; ++i) {
        // Ring's angles run from +X towards +Z, clockwise seen from above, so an upward cap takes
        // the ring points in reverse.
        if (facing > 0.0f)
            m.Triangle(centre, ring + i + 1, ring + i);
        else
            m.Triangle(centre, ring + i, ring + i + 1);
    }
}

// Latitude rings of a sphere of `radius` from angle lat0 to lat1 (radians, -pi/2 is the bottom),
// its centre raised by `lift`; joined into bands.
void SphereBands(MeshData& m, int slices, int stacks, float radius, float lat0, float lat1,
                 float lift) {
    std::uint32_t previous = 0;
    for (int s = 0; s <= stacks; ++s) {
        // With 16 stacks from -pi/2 to pi/2, s = 8 gives latitude 0, the equator at full radius.
        // At the poles the ring shrinks to a point.
        const float lat = lat0 + (lat1 - lat0) * static_cast<float>(s) / static_cast<float>(stacks);
        const float r = std::cos(lat) * radius;
        const float y = std::sin(lat) * radius + lift;
        // Normals come from the angles and not from the positions, so `lift` does not tilt them
        // and the poles still get a usable one.
        const std::uint32_t ring = Ring(m, slices, r, y, [&](float a) {
            return Vec3(std::cos(a) * std::cos(lat), std::sin(lat), std::sin(a) * std::cos(lat));
        });
        if (s > 0)
            Band(m, previous, ring, slices);
        previous = ring;
    }
}

}  // namespace

MeshData PrimitiveMeshes::Box() {
    MeshData m;
    // Each face: its normal and two in-plane axes u, v with u × v = normal.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        // For the first face c is (0.5, 0, 0), so a is (0.5, -0.5, -0.5) and d is (0.5, 0.5, 0.5).
        // Because u × v = normal, a, b, d, e run counter-clockwise from outside.
        const Vec3 n = f[0], u = f[1] * 0.5f, v = f[2] * 0.5f, c = n * 0.5f;
        const std::uint32_t a = m.Add(c - u - v, n);
        const std::uint32_t b = m.Add(c + u - v, n);
        const std::uint32_t d = m.Add(c + u + v, n);
        const std::uint32_t e = m.Add(c - u + v, n);
        m.Triangle(a, b, d);
        m.Triangle(a, d, e);
    }
    return m;
}

MeshData PrimitiveMeshes::Sphere(int slices, int stacks) {
    MeshData m;
    SphereBands(m, slices, stacks, 0.5f, -kPi * 0.5f, kPi * 0.5f, 0.0f);
    return m;
}

MeshData PrimitiveMeshes::Cylinder(int slices) {
    MeshData m;
    auto side = [](float a) { return Vec3(std::cos(a), 0.0f, std::sin(a)); };
    const std::uint32_t lower = Ring(m, slices, 0.5f, -1.0f, side);
    const std::uint32_t upper = Ring(m, slices, 0.5f, 1.0f, side);
    Band(m, lower, upper, slices);
    Cap(m, slices, 0.5f, 1.0f, 1.0f);
    Cap(m, slices, 0.5f, -1.0f, -1.0f);
    return m;
}

MeshData PrimitiveMeshes::Capsule(int slices, int capStacks) {
    MeshData m;
    // The half sphere centred at -0.5 reaches down to -1, and its twin at +0.5 reaches up to 1,
    // giving the height of 2.
    SphereBands(m, slices, capStacks, 0.5f, -kPi * 0.5f, 0.0f, -0.5f);
    auto side = [](float a) { return Vec3(std::cos(a), 0.0f, std::sin(a)); };
    const std::uint32_t lower = Ring(m, slices, 0.5f, -0.5f, side);
    const std::uint32_t upper = Ring(m, slices, 0.5f, 0.5f, side);
    Band(m, lower, upper, slices);
    SphereBands(m, slices, capStacks, 0.5f, 0.0f, kPi * 0.5f, 0.5f);
    return m;
}

MeshData PrimitiveMeshes::Plane() {
    MeshData m;
    const Vec3 n(0.0f, 1.0f, 0.0f);
    const std::uint32_t a = m.Add(Vec3(-5, 0, -5), n), b = m.Add(Vec3(5, 0, -5), n);
    const std::uint32_t c = m.Add(Vec3(5, 0, 5), n), d = m.Add(Vec3(-5, 0, 5), n);
    // (c - a) × (b - a) points to +Y, so both triangles face up.
    m.Triangle(a, c, b);
    m.Triangle(a, d, c);
    return m;
}

MeshData PrimitiveMeshes::Disc(int slices) {
    MeshData m;
    Cap(m, slices, 0.5f, 0.0f, 1.0f);
    return m;
}

}  // namespace platform
