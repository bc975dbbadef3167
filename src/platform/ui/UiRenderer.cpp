#include "platform/ui/UiRenderer.h"

#include <algorithm>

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
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    int shape = int(vShape.x + 0.5);
    vec2 half_size = vShape.yz;
    float alpha = 1.0;
    if (shape == 3) {
        alpha = texture(uAtlas, vLocal).r;
    } else if (shape == 1) {
        float r = min(vShape.w, min(half_size.x, half_size.y));
        vec2 q = abs(vLocal) - half_size + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    } else if (shape == 2 || shape == 4) {
        float radius = min(half_size.x, half_size.y);
        float d = length(vLocal) - radius;
        alpha = clamp(0.5 - d, 0.0, 1.0);
        if (shape == 4) alpha *= clamp(d + vShape.w + 0.5, 0.0, 1.0);
    } else if (shape == 5) {
        // An arrow along +x: a head from the tip at the right edge back to a base 0.3 of the half
        // width left of the centre, and a short, thinner tail behind it.
        vec2 p = vec2(vLocal.x, abs(vLocal.y));
        float base_x = -0.3 * half_size.x;
        vec2 n = normalize(vec2(half_size.y, half_size.x - base_x));
        float head = max(dot(p - vec2(half_size.x, 0.0), n), base_x - p.x);
        float tail_start = -0.8 * half_size.x;
        vec2 tail_half = vec2(0.5 * (base_x + 1.0 - tail_start), 0.36 * half_size.y);
        vec2 q = vec2(abs(p.x - (tail_start + tail_half.x)), p.y) - tail_half;
        float tail = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
        alpha = clamp(0.5 - min(head, tail), 0.0, 1.0);
    }
    float a = vColor.a * alpha;
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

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
    if (!shader_.Build(kVertex, kFragment, dialect, error))
        return false;
    screenUniform_ = shader_.Uniform("uScreen");
    atlasUniform_ = shader_.Uniform("uAtlas");
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(UiVertex);
    const std::size_t offsets[] = {offsetof(UiVertex, position), offsetof(UiVertex, local),
                                   offsetof(UiVertex, color), offsetof(UiVertex, shape)};
    const int sizes[] = {2, 2, 4, 4};
    for (unsigned i = 0; i < 4; ++i) {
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
    const unsigned char blank = 0;
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    return true;
}

void UiRenderer::Draw(const UiDrawList& list, FontAtlas* font, int width, int height) {
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    if (font != nullptr && font->dirty()) {
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0,
                       GL_RED, GL_UNSIGNED_BYTE, font->pixels().data());
        const std::size_t atlas = std::size_t{FontAtlas::kAtlasSize} * FontAtlas::kAtlasSize;
        GlMemory::Resize(static_cast<std::int64_t>(atlasBytes_), static_cast<std::int64_t>(atlas));
        atlasBytes_ = atlas;
        font->MarkUploaded();
    }
    const auto& vertices = list.vertices();
    if (vertices.empty())
        return;

    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Colour blends over; the frame's alpha stays opaque.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    gl::Uniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    gl::Uniform1i(atlasUniform_, 0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    if (bytes > capacity_) {
        const std::size_t before = capacity_;
        capacity_ = std::max(bytes, capacity_ * 2);
        GlMemory::Resize(static_cast<std::int64_t>(before), static_cast<std::int64_t>(capacity_));
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                       GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

}  // namespace platform
