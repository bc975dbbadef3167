// A mesh on the GPU: vertex array, vertex and index buffers of a MeshData (position at attribute
// 0, normal at 1). SceneRenderer draws it instanced, pointing attributes 2.. at a slice of its
// instance buffer before each draw.
#pragma once

#include <cstddef>

#include "platform/render/MeshData.h"

namespace platform {

class GlMesh {
  public:
    GlMesh() = default;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    void Upload(const MeshData& data);
    // Binds the mesh's vertex array (what the attribute calls and draws that follow work on).
    void Bind() const;
    // Draws `instances` copies; the per-instance attributes must have been pointed first.
    void DrawInstanced(int instances) const;
    int indexCount() const { return indexCount_; }

  private:
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    int indexCount_ = 0;
    long long bytes_ = 0;  // in its two buffers
};

}  // namespace platform
