#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlLoader.h"
#include "platform/render/GlMemory.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aOutline;
uniform vec2 uScreen;
// Quads in the list, when the pass hides what opaque quads cover by depth (0: it does not): a
// later quad lies nearer.
uniform float uQuads;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vOutline;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vOutline = aOutline;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    float z = uQuads > 0.0 ? 1.0 - 2.0 * (float(gl_VertexID / 6) + 1.0) / (uQuads + 1.0) : 0.0;
    gl_Position = vec4(ndc.x, -ndc.y, z, 1.0);
}
)";

// Each shape's coverage is a function of its own; a program of one shape (SHAPE 0..5) calls only
// that one, the program of every shape (SHAPE -1) picks by the vertex's shape.
const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vOutline;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

float roundedBox() {
    vec2 half_size = vShape.yz;
    float r = min(vShape.w, min(half_size.x, half_size.y));
    vec2 q = abs(vLocal) - half_size + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    return clamp(0.5 - d, 0.0, 1.0);
}
float circle(bool ring) {
    float radius = min(vShape.y, vShape.z);
    float d = length(vLocal) - radius;
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    if (ring) alpha *= clamp(d + vShape.w + 0.5, 0.0, 1.0);
    return alpha;
}
// An arrow along +x: a head from the tip at the right edge back to a base 0.3 of the half width
// left of the centre, and a short, thinner tail behind it.
float arrow() {
    vec2 half_size = vShape.yz;
    vec2 p = vec2(vLocal.x, abs(vLocal.y));
    float base_x = -0.3 * half_size.x;
    vec2 n = normalize(vec2(half_size.y, half_size.x - base_x));
    float head = max(dot(p - vec2(half_size.x, 0.0), n), base_x - p.x);
    float tail_start = -0.8 * half_size.x;
    vec2 tail_half = vec2(0.5 * (base_x + 1.0 - tail_start), 0.36 * half_size.y);
    vec2 q = vec2(abs(p.x - (tail_start + tail_half.x)), p.y) - tail_half;
    float tail = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    return clamp(0.5 - min(head, tail), 0.0, 1.0);
}
// Text: the glyph's coverage (red), and around it an outline of vOutline's colour reaching the
// atlas offsets in vShape.yz (zero: no outline). The atlas keeps each texel's distance to the
// nearest letter (green), so the outline is read with the letter; RING_OUTLINE reads the
// coverage on a ring of eight around the pixel instead, as the interface did before.
vec4 text() {
    vec2 texel = texture(uAtlas, vLocal).rg;
    float ink = texel.r;
    vec2 o = vShape.yz;
    if (o.x <= 0.0) return vec4(vColor.rgb, vColor.a * ink);
#ifdef RING_OUTLINE
    vec2 d = o * 0.7071;
    float edge = max(max(texture(uAtlas, vLocal + vec2(o.x, 0.0)).r,
                         texture(uAtlas, vLocal - vec2(o.x, 0.0)).r),
                     max(texture(uAtlas, vLocal + vec2(0.0, o.y)).r,
                         texture(uAtlas, vLocal - vec2(0.0, o.y)).r));
    edge = max(edge, max(max(texture(uAtlas, vLocal + d).r, texture(uAtlas, vLocal - d).r),
                         max(texture(uAtlas, vLocal + vec2(d.x, -d.y)).r,
                             texture(uAtlas, vLocal + vec2(-d.x, d.y)).r)));
#else
    // Down, one atlas texel is one pixel of the face.
    float reach = o.y * ATLAS_SIZE;
    float edge = clamp(reach + 0.5 - (1.0 - texel.g) * EDGE_RANGE, 0.0, 1.0);
#endif
    edge = max(edge, ink);
    float a = max(ink, edge * vOutline.a);
    vec3 rgb = mix(vOutline.rgb, vColor.rgb, a > 0.0 ? ink / a : 1.0);
    return vec4(rgb, vColor.a * a);
}

void main() {
    vec4 color = vColor;
#if SHAPE == 1
    color.a *= roundedBox();
#elif SHAPE == 2
    color.a *= circle(false);
#elif SHAPE == 3
    color = text();
#elif SHAPE == 4
    color.a *= circle(true);
#elif SHAPE == 5
    color.a *= arrow();
#elif SHAPE == -1
    // As the interface was drawn before: one atlas fetch for text, no outline.
    int shape = int(vShape.x + 0.5);
    if (shape == 3) color.a *= texture(uAtlas, vLocal).r;
    else if (shape == 1) color.a *= roundedBox();
    else if (shape == 2 || shape == 4) color.a *= circle(shape == 4);
    else if (shape == 5) color.a *= arrow();
#endif
    // No discard: a pixel of no cover blends to nothing, and a shader that may discard would
    // be shaded before its depth test, where the pass hides what opaque quads cover.
    fragColor = color;
}
)";

bool BuildProgram(int shape, bool ring, GlDialect dialect, GlShader& shader, std::string& error) {
    const std::string fragment = "#define SHAPE " + std::to_string(shape) +
                                 "\n#define ATLAS_SIZE " + std::to_string(FontAtlas::kAtlasSize) +
                                 ".0\n#define EDGE_RANGE " + std::to_string(FontAtlas::kEdgeRange) +
                                 "\n" + (ring ? "#define RING_OUTLINE\n" : "") + kFragment;
    return shader.Build(kVertex, fragment.c_str(), dialect, error);
}

}  // namespace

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
    for (int shape = -1; shape <= kShapes; ++shape) {
        // The one past the last shape is text with its outline read on a ring.
        const bool ring = shape == kShapes;
        Program& p = shape < 0 ? every_
                     : ring    ? ringText_
                               : programs_[static_cast<std::size_t>(shape)];
        if (!BuildProgram(ring ? static_cast<int>(UiShape::Text) : shape, ring, dialect, p.shader,
                          error)) {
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
        const bool hide =
            !options_.noHiding && OpaqueArea(vertices) >= kHidingArea * width * height;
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
