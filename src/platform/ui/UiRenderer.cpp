#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlLoader.h"
#include "platform/render/GlMemory.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiShaders.h"

namespace platform {

UiRenderer::~UiRenderer() {
    GlMemory::Resize(static_cast<std::int64_t>(capacity_ + atlasBytes_), 0);
    if (texture_ != 0)
        gl::DeleteTextures(1, &texture_);
    if (vbo_ != 0)
        gl::DeleteBuffers(1, &vbo_);
    if (vao_ != 0)
        gl::DeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(GlDialect dialect, std::string& error) {
    windowHasDepth_ = GlLoader::WindowHasDepth();
    for (int shape = -1; shape <= kShapes; ++shape) {
        // The one past the last shape is text with its outline read on a ring.
        const bool ring = shape == kShapes;
        Program& p = shape < 0 ? every_
                     : ring    ? ringText_
                               : programs_[static_cast<std::size_t>(shape)];
        if (!UiShaders::Build(ring ? static_cast<int>(UiShape::Text) : shape, ring, dialect,
                              p.shader, error)) {
            return false;
        }
        p.screenUniform = p.shader.Uniform("uScreen");
        p.atlasUniform = p.shader.Uniform("uAtlas");
        p.quadsUniform = p.shader.Uniform("uQuads");
    }
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(UiVertex);
    const std::size_t offsets[] = {offsetof(UiVertex, position), offsetof(UiVertex, local),
                                   offsetof(UiVertex, color), offsetof(UiVertex, shape),
                                   offsetof(UiVertex, outline)};
    const int sizes[] = {2, 2, 4, 4, 4};
    for (unsigned i = 0; i < 5; ++i) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsets[i]));
    }
    gl::BindVertexArray(0);

    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The whole atlas, blank, made now: the first frame then uploads only the rows it baked.
    constexpr int size = FontAtlas::kAtlasSize;
    atlasBytes_ = 2 * std::size_t{size} * size;
    texels_.assign(atlasBytes_, 0);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RG8, size, size, 0, GL_RG, GL_UNSIGNED_BYTE,
                   texels_.data());
    GlMemory::Resize(0, static_cast<std::int64_t>(atlasBytes_));
    atlasAllocated_ = true;
    texels_.clear();

    // A stream that holds a HUD, the world's labels and an open popup without growing.
    gl::BindVertexArray(vao_);
    capacity_ = kInitialVertices * sizeof(UiVertex);
    std::vector<UiVertex> blank(3);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(blank.size() * sizeof(UiVertex)),
                      blank.data());
    GlMemory::Resize(0, static_cast<std::int64_t>(capacity_));
    // A software driver compiles a program for the state it is drawn in on its first draw: draw
    // each once now, with nothing to cover, in the pass's blending, so that no frame does it.
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    for (int shape = -1; shape <= kShapes; ++shape) {
        const Program& p = shape < 0          ? every_
                           : shape == kShapes ? ringText_
                                              : programs_[static_cast<std::size_t>(shape)];
        p.shader.Use();
        gl::Uniform2f(p.screenUniform, 1.0f, 1.0f);
        gl::Uniform1i(p.atlasUniform, 0);
        gl::Uniform1f(p.quadsUniform, 0.0f);
        // Blended; blended behind opaque quads; and opaque, writing the depth.
        gl::Enable(GL_BLEND);
        gl::Disable(GL_DEPTH_TEST);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LESS);
        gl::DepthMask(GL_FALSE);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
    return true;
}

void UiRenderer::UploadAtlas(FontAtlas& font) {
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    constexpr int size = FontAtlas::kAtlasSize;
    const bool whole = !atlasAllocated_ || options_.wholeAtlasUploads;
    const int top = whole ? 0 : font.dirtyTop();
    const int bottom = whole ? size : font.dirtyBottom();
    // Coverage and edge distance side by side, as the texture holds them.
    const std::size_t begin = static_cast<std::size_t>(top) * size;
    const std::size_t end = static_cast<std::size_t>(std::max(top, bottom)) * size;
    texels_.resize(2 * (end - begin));
    for (std::size_t i = begin; i < end; ++i) {
        texels_[2 * (i - begin)] = font.pixels()[i];
        texels_[2 * (i - begin) + 1] = font.edges()[i];
    }
    if (whole) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RG8, size, size, 0, GL_RG, GL_UNSIGNED_BYTE,
                       texels_.data());
        const std::size_t atlas = 2 * std::size_t{size} * size;
        GlMemory::Resize(static_cast<std::int64_t>(atlasBytes_), static_cast<std::int64_t>(atlas));
        atlasBytes_ = atlas;
        atlasAllocated_ = true;
    } else if (bottom > top) {
        // The rows of the new faces only: the texture already holds the rest.
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, top, size, bottom - top, GL_RG, GL_UNSIGNED_BYTE,
                          texels_.data());
    }
    stats_.atlasRows = bottom > top ? bottom - top : 0;
    font.MarkUploaded();
}

const UiRenderer::Program& UiRenderer::Use(int shape, int width, int height) const {
    const Program& p = options_.oneProgram || shape < 0 || shape >= kShapes ? every_
                       : options_.ringOutline && shape == static_cast<int>(UiShape::Text)
                           ? ringText_
                           : programs_[static_cast<std::size_t>(shape)];
    p.shader.Use();
    gl::Uniform2f(p.screenUniform, static_cast<float>(width), static_cast<float>(height));
    gl::Uniform1i(p.atlasUniform, 0);
    gl::Uniform1f(p.quadsUniform, quads_);
    return p;
}

void UiRenderer::Draw(const UiDrawList& list, FontAtlas* font, int width, int height) {
    stats_ = Stats{};
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    if (options_.finishAround) {
        gl::Finish();
        start = Clock::now();
    }
    DrawList(list, font, width, height);
    if (options_.finishAround) {
        gl::Finish();
        stats_.passMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
}

namespace {

bool Opaque(const UiVertex& v) {
    return v.shape.x == static_cast<float>(UiShape::Plain) && v.color.w >= 1.0f;
}

}  // namespace

float UiRenderer::OpaqueArea(const std::vector<UiVertex>& vertices) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 5 < vertices.size(); i += 6) {
        if (!Opaque(vertices[i]))
            continue;
        const Vec2 a = vertices[i + 1].position - vertices[i].position;
        const Vec2 b = vertices[i + 2].position - vertices[i].position;
        area += std::abs(a.x * b.y - a.y * b.x);  // the quad: twice its first triangle
    }
    return area;
}

void UiRenderer::DrawRuns(const std::vector<UiVertex>& vertices, std::optional<bool> opaque,
                          int width, int height) {
    // Runs of quads of one shape (and opacity), in the list's order, so later ones still cover
    // earlier.
    const std::size_t count = vertices.size();
    std::size_t start = 0;
    while (start < count) {
        const float shape = vertices[start].shape.x;
        const bool isOpaque = Opaque(vertices[start]);
        std::size_t end = start + 6;
        while (end < count && vertices[end].shape.x == shape &&
               (!opaque || Opaque(vertices[end]) == isOpaque))
            end += 6;
        end = std::min(end, count);
        if (!opaque || *opaque == isOpaque) {
            Use(static_cast<int>(shape + 0.5f), width, height);
            gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(start),
                           static_cast<GLsizei>(end - start));
            ++stats_.drawCalls;
        }
        start = end;
    }
}

void UiRenderer::DrawList(const UiDrawList& list, FontAtlas* font, int width, int height) {
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    if (font != nullptr && font->loaded() && (font->dirty() || !atlasAllocated_))
        UploadAtlas(*font);
    const auto& vertices = list.vertices();
    if (vertices.empty())
        return;

    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Colour blends over; the frame's alpha stays opaque.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    stats_.vertices = vertices.size();
    if (bytes > capacity_) {
        stats_.bufferGrew = true;
        const std::size_t before = capacity_;
        capacity_ = std::max(bytes, capacity_ * 2);
        GlMemory::Resize(static_cast<std::int64_t>(before), static_cast<std::int64_t>(capacity_));
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                       GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    if (options_.oneProgram) {
        quads_ = 0.0f;
        Use(-1, width, height);
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        stats_.drawCalls = 1;
    } else {
        // Where opaque quads cover much of the screen (an open popup's rows), they are drawn
        // first, unblended, each at its place in the list as a depth, and the rest after them in
        // the list's order, blended: a pixel that a later opaque quad covers fails the depth test
        // and is never shaded. Otherwise the list is drawn in its order alone.
        const bool hide = !options_.noHiding && windowHasDepth_ &&
                          OpaqueArea(vertices) >= kHidingArea * width * height;
        stats_.hidden = hide;
        quads_ = hide ? static_cast<float>(vertices.size() / 6) : 0.0f;
        if (hide) {
            gl::DepthMask(GL_TRUE);
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            gl::Enable(GL_DEPTH_TEST);
            gl::DepthFunc(GL_LESS);
            gl::Disable(GL_BLEND);
            DrawRuns(vertices, true, width, height);
            gl::DepthMask(GL_FALSE);
            gl::Enable(GL_BLEND);
        }
        DrawRuns(vertices, hide ? std::optional<bool>(false) : std::nullopt, width, height);
        if (hide) {
            gl::DepthMask(GL_TRUE);
            gl::Disable(GL_DEPTH_TEST);
        }
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

}  // namespace platform
