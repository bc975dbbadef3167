// Triangle geometry on the CPU: positions with normals and an index list. PrimitiveMeshes builds
// it, GlMesh uploads it. Triangles wind counter-clockwise seen from outside in world axes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Adds a vertex and returns its index.
    std::uint32_t Add(const Vec3& position, const Vec3& normal) {
        vertices.push_back({position, normal});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
};

}  // namespace platform
