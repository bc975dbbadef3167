/*
 * Copies CPU triangles into a vertex array with two buffers and draws them instanced. Upload makes
 * the GL names on its first run and refills the same ones later. Bind must come before
 * DrawInstanced, which takes its indices from whichever vertex array is bound. The size told to
 * GlMemory follows each upload, and the destructor takes it back.
 */
#include "platform/render/GlMesh.h"

#include "platform/render/GlLoader.h"
#include "platform/render/GlMemory.h"

namespace platform {

GlMesh::~GlMesh() {
    GlMemory::Resize(bytes_, 0);
    if (ibo_ != 0)
        gl::DeleteBuffers(1, &ibo_);
    if (vbo_ != 0)
        gl::DeleteBuffers(1, &vbo_);
    if (vao_ != 0)
        gl::DeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const MeshData& data) {
    if (vao_ == 0) {
        gl::GenVertexArrays(1, &vao_);
        gl::GenBuffers(1, &vbo_);
        gl::GenBuffers(1, &ibo_);
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to be made while vao_ is
    // bound; Bind alone then brings the indices back.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::BindVertexArray(0);
    indexCount_ = static_cast<int>(data.indices.size());
    const long long bytes = static_cast<long long>(data.vertices.size() * sizeof(MeshVertex) +
                                                   data.indices.size() * sizeof(std::uint32_t));
    // Passing the old size counts only the difference: 1000 bytes refilled with 600 changes the
    // total by -400.
    GlMemory::Resize(bytes_, bytes);
    bytes_ = bytes;
}

void GlMesh::Bind() const {
    gl::BindVertexArray(vao_);
}

void GlMesh::DrawInstanced(int instances) const {
    gl::DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace platform
